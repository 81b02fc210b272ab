#include "shape/shape.hpp"

#include <bit>
#include <stdexcept>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "composer/code_units.hpp"
#include "composer/text.hpp"

namespace tessary {
namespace {

// The set bits of a 16-bit mask. std::popcount is a call into the compiler's runtime library
// on a baseline x86-64 build; this is a few shifts and adds.
constexpr unsigned bitCount16(unsigned v) {
    v = v - ((v >> 1) & 0x5555u);
    v = (v & 0x3333u) + ((v >> 2) & 0x3333u);
    v = (v + (v >> 4)) & 0x0F0Fu;
    return (v + (v >> 8)) & 0x1Fu;
}
static_assert(bitCount16(0) == 0 && bitCount16(0xFFFF) == 16 && bitCount16(0x8421) == 4);

// Skips whole blocks of sixteen bytes outside quotes in which the depth of nested braces cannot
// come back to zero, counting the braces they hold; returns where the byte-wise walk goes on.
template <typename CodeUnit>
std::size_t skipBraceBlocks(std::basic_string_view<CodeUnit> s, std::size_t i, std::size_t& depth) {
#if defined(__SSE2__)
    if constexpr (std::is_same_v<CodeUnit, char>) {
        const auto bits = [](__m128i v, char c) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
        };
        for (; i + 16 <= s.size(); i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            if ((bits(v, '\'') | bits(v, '"') | bits(v, '[')) != 0) break;
            const unsigned opens = bits(v, '{');
            const unsigned closes = bits(v, '}');
            if ((opens | closes) != 0 && depth <= 16) break;
            depth += bitCount16(opens);
            depth -= bitCount16(closes);
        }
    }
#else
    static_cast<void>(depth);
#endif
    return i;
}

}  // namespace

template <typename CodeUnit>
ShapeForm findShapeForm(std::basic_string_view<CodeUnit> s) {
    constexpr std::string_view kShape = "SHAPE";
    std::size_t p = 0;
    while (p < s.size() && text::isWhitespace(s[p])) ++p;
    if (s.size() - p <= kShape.size()) return {};
    for (std::size_t k = 0; k < kShape.size(); ++k) {
        if (text::upper(s[p + k]) != static_cast<unsigned>(kShape[k])) return {};
    }
    if (!text::isWhitespace(s[p + kShape.size()])) return {};

    // Braces inside quoted text do not count; quotes do not nest.
    CodeUnit closeQuote = 0;
    std::size_t open = 0;
    std::size_t depth = 0;
    for (std::size_t i = p + kShape.size(); i < s.size(); ++i) {
        if (closeQuote == 0) {
            i = skipBraceBlocks(s, i, depth);
            if (i == s.size()) break;
        }
        const CodeUnit c = s[i];
        if (closeQuote != 0) {
            if (c == closeQuote) closeQuote = 0;
        } else if (c == CodeUnit('\'') || c == CodeUnit('"')) {
            closeQuote = c;
        } else if (c == CodeUnit('[')) {
            closeQuote = CodeUnit(']');
        } else if (c == CodeUnit('{')) {
            if (depth++ == 0) open = i;
        } else if (c == CodeUnit('}') && depth > 0 && --depth == 0) {
            return {true, open + 1, i, i + 1};
        }
    }
    if (depth == 0) throw std::invalid_argument("the SHAPE command has no \"{\"");
    throw std::invalid_argument("the SHAPE command has no \"}\" matching its \"{\"");
}

#define TESSARY_INSTANTIATE(Unit) \
    template ShapeForm findShapeForm<Unit>(std::basic_string_view<Unit>);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
