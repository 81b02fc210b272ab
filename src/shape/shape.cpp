/*
 * Finds the inner command and the tail of a statement whose first word is SHAPE. The word test
 * comes first and returns an unwrapped form on a mismatch, so the exceptions can only come from
 * statements that do start with that word. The brace search then runs from just after the word, by
 * blocks or one unit at a time as the dispatched kernel allows, and its two positions become the
 * offsets of the result.
 */
#include "shape/shape.hpp"

#include <stdexcept>
#include <type_traits>

#include "isa/dispatch.hpp"
#include "shape/brace_blocks.hpp"
#include "text/chars.hpp"
#include "text/code_units.hpp"
#include "text/opaque.hpp"

namespace tessary {
namespace {

using blocks::BraceMatch;

// The plain matching, one code unit at a time. Braces inside opaque text do not count.
template <text::SplitMode mode, typename CodeUnit>
BraceMatch matchBracesPlain(std::basic_string_view<CodeUnit> s, std::size_t from) {
    BraceMatch match;
    std::size_t depth = 0;
    for (std::size_t i = from; i < s.size();) {
        // An end equal to i means that no opaque text starts here; otherwise the loop tests again
        // at the end, where another opaque stretch may follow directly.
        if (const std::size_t end = text::opaqueEnd<mode>(s, i); end != i) {
            i = end;
            continue;
        }
        const CodeUnit c = s[i];
        // Only the outermost "{" sets open, and a "}" at depth zero is passed over: in "} {a{b}}"
        // the match is 2 and 7.
        if (c == CodeUnit('{')) {
            if (depth++ == 0) match.open = i;
        } else if (c == CodeUnit('}') && depth > 0 && --depth == 0) {
            match.close = i;
            return match;
        }
        ++i;
    }
    if (depth == 0) match.open = BraceMatch::npos;
    return match;
}

template <text::SplitMode mode, typename CodeUnit>
BraceMatch matchBraces(std::basic_string_view<CodeUnit> s, std::size_t from) {
    return dispatch<CodeUnit>([&]<typename Kernel>() {
        // The block matcher takes only a std::string_view, so this must stay a compile-time branch
        // for the other code units to compile.
        if constexpr (Kernel::kBlocks) {
            return blocks::matchBraces<Kernel, mode>(s, from);
        } else {
            return matchBracesPlain<mode>(s, from);
        }
    });
}

}  // namespace

template <typename CodeUnit>
ShapeForm findShapeForm(std::basic_string_view<CodeUnit> s, text::SplitMode mode) {
    constexpr std::string_view kShape = "SHAPE";
    std::size_t p = 0;
    while (p < s.size() && text::isWhitespace(s[p])) ++p;
    // At least one unit must follow the word, which also keeps the whitespace test below in range.
    if (s.size() - p <= kShape.size()) return {};
    for (std::size_t k = 0; k < kShape.size(); ++k) {
        if (text::upper(s[p + k]) != static_cast<unsigned>(kShape[k])) return {};
    }
    if (!text::isWhitespace(s[p + kShape.size()])) return {};

    const std::size_t from = p + kShape.size();
    const BraceMatch match = mode == text::SplitMode::Structured
                                 ? matchBraces<text::SplitMode::Structured>(s, from)
                                 : matchBraces<text::SplitMode::Flat>(s, from);
    if (match.open == BraceMatch::npos) {
        throw std::invalid_argument("the SHAPE command has no \"{\"");
    }
    if (match.close == BraceMatch::npos) {
        throw std::invalid_argument("the SHAPE command has no \"}\" matching its \"{\"");
    }
    // For "SHAPE {a} t" the braces stand at 6 and 8, giving inner text 7 to 8 and a tail from 9.
    return {true, match.open + 1, match.close, match.close + 1};
}

#define TESSARY_INSTANTIATE(Unit) \
    template ShapeForm findShapeForm<Unit>(std::basic_string_view<Unit>, text::SplitMode);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
