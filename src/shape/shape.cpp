#include "shape/shape.hpp"

#include <stdexcept>
#include <type_traits>

#include "composer/code_units.hpp"
#include "composer/text.hpp"
#include "scan/scan_path.hpp"
#include "shape/brace_blocks.hpp"

namespace tessary {
namespace {

using blocks::BraceMatch;

// The plain matching, one code unit at a time. Braces inside quoted text do not count; quotes
// do not nest.
template <typename CodeUnit>
BraceMatch matchBracesPlain(std::basic_string_view<CodeUnit> s, std::size_t from) {
    BraceMatch match;
    CodeUnit closeQuote = 0;
    std::size_t depth = 0;
    for (std::size_t i = from; i < s.size(); ++i) {
        const CodeUnit c = s[i];
        if (closeQuote != 0) {
            if (c == closeQuote) closeQuote = 0;
        } else if (c == CodeUnit('\'') || c == CodeUnit('"')) {
            closeQuote = c;
        } else if (c == CodeUnit('[')) {
            closeQuote = CodeUnit(']');
        } else if (c == CodeUnit('{')) {
            if (depth++ == 0) match.open = i;
        } else if (c == CodeUnit('}') && depth > 0 && --depth == 0) {
            match.close = i;
            return match;
        }
    }
    if (depth == 0) match.open = BraceMatch::npos;
    return match;
}

template <typename CodeUnit>
BraceMatch matchBraces(std::basic_string_view<CodeUnit> s, std::size_t from) {
    if constexpr (std::is_same_v<CodeUnit, char>) {
        switch (scanPath()) {
#if defined(__x86_64__) || defined(__i386__)
            case ScanPath::Avx2:
                return blocks::matchBracesAvx2(s, from);
#endif
#if defined(__SSE2__)
            case ScanPath::Sse2:
                return blocks::matchBracesSse2(s, from);
#endif
            default:
                break;
        }
    }
    return matchBracesPlain(s, from);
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

    const BraceMatch match = matchBraces(s, p + kShape.size());
    if (match.open == BraceMatch::npos) {
        throw std::invalid_argument("the SHAPE command has no \"{\"");
    }
    if (match.close == BraceMatch::npos) {
        throw std::invalid_argument("the SHAPE command has no \"}\" matching its \"{\"");
    }
    return {true, match.open + 1, match.close, match.close + 1};
}

#define TESSARY_INSTANTIATE(Unit) \
    template ShapeForm findShapeForm<Unit>(std::basic_string_view<Unit>);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
