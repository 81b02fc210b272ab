#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::reference {

// A keyword found in a text: [start, end) covers the keyword and its whitespace.
struct KeywordMatch {
    std::size_t start;
    std::size_t end;
};

// A text prepared for the keyword search: the text, its upper-cased copy and, per position,
// whether that position lies inside opaque text and how many parentheses are open before it.
// Flat, only quoted text is opaque and parentheses are not counted; structured, comments and
// dollar quotes are opaque too, and a keyword or ";" counts only outside parentheses. All of it
// is worked out once, from the start of the text, so that every candidate a search meets can be
// judged on its own.
class PlainText {
  public:
    explicit PlainText(std::string_view text, bool structured = false);

    // The first occurrence at or after `from` of `key`, a key of the keyword table, that counts
    // as that keyword: it starts a word, stands outside opaque text (structured: and outside
    // parentheses) and ends with its whitespace.
    std::optional<KeywordMatch> find(std::string_view key, std::size_t from) const;

    // The first `c` at or after `from` outside opaque text; parentheses do not matter.
    std::optional<std::size_t> findUnquoted(char c, std::size_t from) const;

    bool quoted(std::size_t at) const { return opaque_[at]; }
    std::string_view text() const { return text_; }

    // Where the opaque text that runs to the end without its closer opens: a quote, a bracket, a
    // slash-star comment or a dollar quote. A "--" comment ends at the end of the text and is
    // not counted here.
    std::optional<std::size_t> unclosedOpener() const { return unclosed_; }
    // Whether the text ends inside a "--" comment (structured only).
    bool endsInLineComment() const { return endsInLineComment_; }

  private:
    std::size_t opaqueEnd(std::size_t at);
    bool counts(std::size_t at) const { return !opaque_[at] && depth_[at] == 0; }
    std::optional<std::size_t> matchEnd(std::string_view key, std::size_t start) const;

    std::string_view text_;
    bool structured_;
    std::string upper_;
    std::vector<bool> opaque_;
    std::vector<std::size_t> depth_;
    std::optional<std::size_t> unclosed_;
    bool endsInLineComment_ = false;
};

}  // namespace tessary::reference
