#pragma once

#include <cstddef>
#include <string_view>

#include "text/chars.hpp"

namespace tessary::text {

// Opaque text is what the split reads nothing in: no keyword, terminator, brace or parenthesis
// inside it counts. It is quoted text: '...' and "...", where a doubled quote closes the text
// and opens it again and so stays inside, and [...]. Quotes do not nest, and one left open runs
// to the end of the text. Every walk of the library (the keyword scan in each kernel, the brace
// matching of a data-shaping command, the findings) follows this rule; a form that opens with
// more than one unit, or that ends otherwise than at one closing unit, belongs in opaqueEnd.

// The unit that ends opaque text opened by `c`, or 0 when `c` opens none.
template <typename CodeUnit>
constexpr CodeUnit closerOf(CodeUnit c) {
    switch (unit(c)) {
        case '\'':
            return CodeUnit('\'');
        case '"':
            return CodeUnit('"');
        case '[':
            return CodeUnit(']');
        default:
            return CodeUnit(0);
    }
}

// Where opaque text ends whose inside starts at `from` and which `closer` ends: just after the
// closer, or at the end of the text when none follows.
template <typename CodeUnit>
std::size_t closedAt(std::basic_string_view<CodeUnit> s, std::size_t from, CodeUnit closer) {
    const std::size_t at = s.find(closer, from);
    return at == std::basic_string_view<CodeUnit>::npos ? s.size() : at + 1;
}

// Where the opaque text that starts at `p` ends, or `p` when none starts there.
template <typename CodeUnit>
std::size_t opaqueEnd(std::basic_string_view<CodeUnit> s, std::size_t p) {
    const CodeUnit closer = closerOf(s[p]);
    return closer == CodeUnit(0) ? p : closedAt(s, p + 1, closer);
}

}  // namespace tessary::text
