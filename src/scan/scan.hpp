#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tessary/keyword_table.hpp>

#include "text/opaque.hpp"

namespace tessary {

// What one scan of a statement finds, by keyword row: whether each keyword was found at all,
// which is all a flag row needs, and the clause text of each text row found, a view into the
// scanned text. Texts are stored for found rows only, so that a split is not cleared first.
template <typename CodeUnit>
struct ClauseSplit {
    using View = std::basic_string_view<CodeUnit>;

    // Rows found, as bits 1-17.
    std::uint32_t found = 0;
    // A structured split's prefix: the text before the first clause keyword (with none, before
    // the first ";" that counts, or the whole text) after the last ";" that counts in it,
    // trimmed as a clause text is. Empty in a flat split.
    View prefix;
    // The row of the text that runs to the end of the scanned text, 0 for the prefix, or -1 when
    // every text ends before a keyword or terminator.
    std::int32_t toEnd = -1;

    // The text of a text row in `found`; the others' are not stored.
    View foundText(std::int32_t row) const {
        const Piece& piece = text[static_cast<std::size_t>(row - 1)];
        return {piece.data, piece.size};
    }

    void setFound(std::int32_t row) { found |= 1u << row; }
    void setText(std::int32_t row, View v) {
        text[static_cast<std::size_t>(row - 1)] = {v.data(), v.size()};
    }

  private:
    struct Piece {
        const CodeUnit* data;
        std::size_t size;
    };
    std::array<Piece, kClauseCount> text;
};

// Splits `statement` into clauses by the keyword table, in table order, flat or by structure.
// Allocates nothing.
template <typename CodeUnit>
ClauseSplit<CodeUnit> splitClauses(std::basic_string_view<CodeUnit> statement,
                                   text::SplitMode mode);

// As splitClauses, for the `size` units at `text`, of which the first statement.size() are
// still to be copied from `statement` (the rest are in place): the split writes them on its way
// through the text, so that a long statement is read once. The split's texts point into `text`.
template <typename CodeUnit>
ClauseSplit<CodeUnit> copyAndSplit(std::basic_string_view<CodeUnit> statement, CodeUnit* text,
                                   std::size_t size, text::SplitMode mode);

}  // namespace tessary
