#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyword_table.hpp"

namespace tessary {

// What a split loses or cuts. The split is flat on purpose; these say where that bites.
enum class FindingKind : std::int32_t {
    // Input that no clause text, keyword or flag keeps and that is more than white space and
    // terminators: text before the first keyword, after the terminator that ends the statement,
    // or between a flag and the next keyword.
    DroppedText = 1,
    // A clause starts at a keyword while a parenthesis opened before it is still open, so an
    // expression (a sub-query, a window) is cut in two.
    KeywordInParentheses = 2,
    // A clause text whose parentheses do not balance, from the split or as the caller assigned it.
    UnbalancedClause = 3,
};

// One finding. Parentheses, keywords and terminators inside '...', "..." and [...] do not count.
struct Finding {
    FindingKind kind = FindingKind::DroppedText;
    // The clause involved (its keyword row), or ClauseRow::None.
    ClauseRow clause = ClauseRow::None;
    // Where the finding stands, in code units of SQLInputString(). When `inInput` is false the
    // clause's text was assigned after the split, and they count in that clause's text instead.
    std::size_t offset = 0;
    std::size_t length = 0;
    bool inInput = true;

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
    }
    return "unknown finding";
}

}  // namespace tessary
