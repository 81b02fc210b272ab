#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tessary/keyword_table.hpp>
#include <vector>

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
    // Parentheses still open where the keyword starts, counted from the start of the text.
    std::size_t depth = 0;
};

// The split of `statement` with positions: the clauses in the order the walk of the keyword
// table finds them. It follows the scan's rules but is written for clarity, not speed, since it
// only runs when a caller asks for findings: two plain passes over the text.
template <typename CodeUnit>
std::vector<ClauseSpan> mapSplit(std::basic_string_view<CodeUnit> statement);

}  // namespace tessary
