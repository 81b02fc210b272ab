#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tessary/keyword_table.hpp>
#include <vector>

#include "text/opaque.hpp"

namespace tessary {

// Where one clause of a split stands in the scanned text.
struct ClauseSpan {
    ClauseRow row = ClauseRow::None;
    // The keyword, its whitespace included.
    std::size_t keywordBegin = 0;
    std::size_t keywordEnd = 0;
    // The clause text as the split keeps it (spaces trimmed, one final ";" dropped); empty, at
    // keywordEnd, for a flag.
    std::size_t textBegin = 0;
    std::size_t textEnd = 0;
    // Parentheses still open where the keyword starts, counted from the start of the text (0 in a
    // structured split, where no other keyword counts).
    std::size_t depth = 0;
};

// The split of a statement with positions: the clauses in the order the walk of the keyword
// table finds them and, in a structured split, the prefix region: [prefixBegin, prefixEnd) is
// the raw text the prefix is trimmed from, and what stands before prefixBegin is an earlier
// statement (in a flat split both are 0).
struct SplitMap {
    std::vector<ClauseSpan> clauses;
    std::size_t prefixBegin = 0;
    std::size_t prefixEnd = 0;
};

// The split of `statement` in `mode`. It follows the scan's rules but is written for clarity,
// not speed, since it only runs when a caller asks for findings: plain passes over the text.
template <typename CodeUnit>
SplitMap mapSplit(std::basic_string_view<CodeUnit> statement, text::SplitMode mode);

// Where the opaque text that runs to the end of `statement` without its closer opens, if any.
template <typename CodeUnit>
std::optional<std::size_t> unclosedOpener(std::basic_string_view<CodeUnit> statement,
                                          text::SplitMode mode);

}  // namespace tessary
