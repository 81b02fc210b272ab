#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tessary/keyword_table.hpp>
#include <tessary/sql_params.hpp>

namespace tessary {

// A long clause text that the entry of row `row` is sized for but does not hold yet: the
// composition copies it into `entry` as it writes it into the statement, so that it is read
// from memory once.
template <typename CodeUnit>
struct UnwrittenText {
    std::int32_t row;
    std::basic_string_view<CodeUnit> text;
    CodeUnit* entry;
};

// What a statement is composed of: the prefix, written first when it is not empty, the clause
// entries in keyword-table order, which of them hold a text (as bits 1-17), which texts get a
// line feed after them (bit 0 the prefix, bit n the clause of keyword row n), and the text of
// one of them still to be written into its entry, if any, and the length of the held texts
// together when the caller knows it.
template <typename CodeUnit>
struct ComposedText {
    const BasicSQLParams<CodeUnit>& clauses;
    std::uint32_t held;
    std::basic_string_view<CodeUnit> prefix;
    std::uint32_t lineFeeds = 0;
    const UnwrittenText<CodeUnit>* unwritten = nullptr;
    std::optional<std::size_t> textUnits;
};

// The keyword rows of kind `kind`, as bits by row.
constexpr std::uint32_t rowsOfKind(ClauseKind kind) {
    std::uint32_t rows = 0;
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == kind) rows |= 1u << row.index;
    }
    return rows;
}

// Rebuilds the statement into `out`; returns whether it is its own output form
// (isOwnOutputForm), as it is unless its last text ends in ";".
template <typename CodeUnit>
bool composeStatement(const ComposedText<CodeUnit>& text, std::basic_string<CodeUnit>& out);

// The output form of the composed text wrapped in the data-shaping form with `shapeTail`, as
// outputForm gives it, written into `out` at once without composing elsewhere first.
template <typename CodeUnit>
void composeShaped(const ComposedText<CodeUnit>& text, std::basic_string_view<CodeUnit> shapeTail,
                   std::basic_string<CodeUnit>& out);

// The composed text as the caller reads it: its final terminator taken off, wrapped in the
// data-shaping form when `wrapped`, then ending in ";".
template <typename CodeUnit>
void outputForm(std::basic_string_view<CodeUnit> composed, bool wrapped,
                std::basic_string_view<CodeUnit> shapeTail, std::basic_string<CodeUnit>& out);

// True when the unwrapped output form of `composed` is `composed` itself, as it is for every
// statement that composition writes, so that readers can skip the copy.
template <typename CodeUnit>
bool isOwnOutputForm(std::basic_string_view<CodeUnit> composed) {
    if (composed.empty() || composed.back() != CodeUnit(';')) return false;
    composed.remove_suffix(1);
    while (!composed.empty() && composed.back() == CodeUnit(' ')) composed.remove_suffix(1);
    return composed.empty() || composed.back() != CodeUnit(';');
}

}  // namespace tessary
