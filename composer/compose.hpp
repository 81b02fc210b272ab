#pragma once

#include <string>
#include <string_view>

#include "../clause/sql_params.hpp"

namespace tessary {

// Rebuilds the statement from the clause entries in keyword-table order into `out`.
template <typename CodeUnit>
void composeStatement(const BasicSQLParams<CodeUnit>& clauses, std::basic_string<CodeUnit>& out);

// The composed text as the caller reads it: its final terminator taken off, wrapped in the
// data-shaping form when `wrapped`, then ending in ";".
template <typename CodeUnit>
void outputForm(std::basic_string_view<CodeUnit> composed, bool wrapped,
                std::basic_string_view<CodeUnit> shapeTail, std::basic_string<CodeUnit>& out);

}  // namespace tessary
