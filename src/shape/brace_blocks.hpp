#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "isa/bit_count.hpp"
#include "isa/blocks.hpp"
#include "isa/kernel.hpp"

namespace tessary::blocks {

// Where the first "{" outside quoted text stands and the "}" that matches it, or npos for each
// that is missing.
struct BraceMatch {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t open = npos;
    std::size_t close = npos;
};

// The brace matching of a data-shaping command sixty-four bytes at a time, from `p`, which lies
// outside quoted text: quoted text is taken out of each block as the keyword scan does, then the
// braces left are counted. While the depth is above 64 no block can bring it back to zero, so
// the braces of a block are only counted; otherwise they are walked one by one.
template <BlockKernel Kernel>
BraceMatch matchBraces(std::string_view s, std::size_t p) {
    const std::size_t n = s.size();
    BraceMatch match;
    std::size_t depth = 0;
    char close = 0;
    while (p < n) {
        const BlockMasks m = classifyAt<Kernel>(s, p, BraceMarks{});
        const std::optional<std::uint64_t> unquoted = outsideQuotes<Kernel>(m, s, p, close);
        if (!unquoted) continue;
        const std::uint64_t outside = *unquoted;
        const std::uint64_t opens = m.braceOpen & outside;
        const std::uint64_t closes = m.braceClose & outside;
        if (depth > kBlockSize) {
            depth += bitCount(opens);
            depth -= bitCount(closes);
        } else {
            for (std::uint64_t braces = opens | closes; braces != 0; braces &= braces - 1) {
                const unsigned bit = lowest(braces);
                if ((opens >> bit & 1u) != 0) {
                    if (depth++ == 0) match.open = p + bit;
                } else if (depth > 0 && --depth == 0) {
                    match.close = p + bit;
                    return match;
                }
            }
        }
        p += kBlockSize;
    }
    if (depth == 0) match.open = BraceMatch::npos;
    return match;
}

}  // namespace tessary::blocks
