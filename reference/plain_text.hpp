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
// whether that position lies inside quoted text. The quoting is worked out once, from the start
// of the text, so that every candidate a search meets can be judged on its own.
class PlainText {
  public:
    explicit PlainText(std::string_view text);

    // The first occurrence at or after `from` of `key`, a key of the keyword table, that counts
    // as that keyword: it starts a word, is not quoted and ends with its whitespace.
    std::optional<KeywordMatch> find(std::string_view key, std::size_t from) const;

    // The first `c` at or after `from` that is not quoted.
    std::optional<std::size_t> findUnquoted(char c, std::size_t from) const;

    bool quoted(std::size_t at) const { return quoted_[at]; }
    std::string_view text() const { return text_; }

  private:
    std::optional<std::size_t> matchEnd(std::string_view key, std::size_t start) const;

    std::string_view text_;
    std::string upper_;
    std::vector<bool> quoted_;
};

}  // namespace tessary::reference
