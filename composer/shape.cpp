/*
 * Decides whether a statement starts with the word SHAPE and, if so, scans once for its first
 * outermost brace pair, returning offsets into the caller's text.
 */
#include "shape.hpp"

#include <stdexcept>

#include "code_units.hpp"
#include "text.hpp"

namespace tessary {

template <typename CodeUnit>
ShapeForm findShapeForm(std::basic_string_view<CodeUnit> s) {
    constexpr std::string_view kShape = "SHAPE";
    std::size_t p = 0;
    while (p < s.size() && text::isWhitespace(s[p])) ++p;
    // Needs at least one unit beyond the word, so the whitespace test below stays in bounds; blank
    // input leaves here too.
    if (s.size() - p <= kShape.size()) return {};
    for (std::size_t k = 0; k < kShape.size(); ++k) {
        if (text::upper(s[p + k]) != static_cast<unsigned>(kShape[k])) return {};
    }
    if (!text::isWhitespace(s[p + kShape.size()])) return {};

    // Braces inside quoted text do not count; quotes do not nest.
    CodeUnit closeQuote = 0;
    std::size_t open = 0;
    int depth = 0;
    for (std::size_t i = p + kShape.size(); i < s.size(); ++i) {
        const CodeUnit c = s[i];
        // A doubled quote closes and reopens at once, so the brace in 'it''s {' stays hidden.
        if (closeQuote != 0) {
            if (c == closeQuote) closeQuote = 0;
        } else if (c == CodeUnit('\'') || c == CodeUnit('"')) {
            closeQuote = c;
        } else if (c == CodeUnit('[')) {
            closeQuote = CodeUnit(']');
        } else if (c == CodeUnit('{')) {
            if (depth++ == 0) open = i;
        } else if (c == CodeUnit('}') && depth > 0 && --depth == 0) {
            // For "SHAPE {a}" this gives 7, 8 and 9: inner text start, its end, and the position
            // after the brace.
            return {true, open + 1, i, i + 1};
        }
    }
    // A balanced pair has already returned, so depth zero means no unquoted "{" was met.
    if (depth == 0) throw std::invalid_argument("the SHAPE command has no \"{\"");
    throw std::invalid_argument("the SHAPE command has no \"}\" matching its \"{\"");
}

#define TESSARY_INSTANTIATE(Unit) \
    template ShapeForm findShapeForm<Unit>(std::basic_string_view<Unit>);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
