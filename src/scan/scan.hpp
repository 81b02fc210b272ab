#pragma once

#include <array>
#include <string_view>
#include <tessary/keyword_table.hpp>

namespace tessary {

// What one scan of a statement finds, by keyword row (at row - 1; the terminator's row 18 stays
// empty): the clause text of each text row, a view into the scanned text, and whether each
// keyword was found at all, which is all a flag row needs.
template <typename CodeUnit>
struct ClauseSplit {
    std::array<std::basic_string_view<CodeUnit>, kClauseCount> text{};
    std::array<bool, kClauseCount> found{};

    std::basic_string_view<CodeUnit> textOf(std::int32_t row) const { return text[row - 1]; }
    bool foundOf(std::int32_t row) const { return found[row - 1]; }
};

// Splits `statement` into clauses by the keyword table, in table order. Allocates nothing.
template <typename CodeUnit>
ClauseSplit<CodeUnit> splitClauses(std::basic_string_view<CodeUnit> statement);

}  // namespace tessary
