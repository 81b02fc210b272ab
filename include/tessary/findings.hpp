#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyword_table.hpp"

namespace tessary {

// What a split loses or cuts: the flat split most, the structured one where a text is cut off
// or holds several statements.
enum class FindingKind : std::int32_t {
    // Input that no clause text, keyword or flag keeps and that is more than white space and
    // terminators: text before the first keyword, after the terminator that ends the statement,
    // or between a flag and the next keyword.
    DroppedText = 1,
    // A clause starts at a keyword while a parenthesis opened before it is still open, so an
    // expression (a sub-query, a window) is cut in two.
    KeywordInParentheses = 2,
    // A clause text (or the prefix) whose parentheses do not balance, from the split or as the
    // caller assigned it.
    UnbalancedClause = 3,
    // An opening quote or bracket, or in a structured split a comment or dollar quote, that runs
    // to the end of the text: everything after it was read as its content.
    UnclosedQuoteOrComment = 4,
};

// One finding. Parentheses, keywords and terminators inside '...', "..." and [...] (and in a
// structured split inside comments and dollar quotes) do not count.
struct Finding {
    FindingKind kind = FindingKind::DroppedText;
    // The clause involved (its keyword row), or ClauseRow::None.
    ClauseRow clause = ClauseRow::None;
    // Where the finding stands, in code units of SQLInputString(). When `inInput` is false the
    // clause's text was assigned after the split, and they count in that clause's text instead.
    std::size_t offset = 0;
    std::size_t length = 0;
    bool inInput = true;
    // The finding is about SQLPrefix, the text before the first clause keyword; `clause` is then
    // ClauseRow::None.
    bool inPrefix = false;

    friend bool operator==(const Finding&, const Finding&) = default;
};

constexpr std::string_view findingKindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::DroppedText:
            return "dropped text";
        case FindingKind::KeywordInParentheses:
            return "keyword inside parentheses";
        case FindingKind::UnbalancedClause:
            return "unbalanced clause";
        case FindingKind::UnclosedQuoteOrComment:
            return "unclosed quote or comment";
    }
    return "unknown finding";
}

}  // namespace tessary
