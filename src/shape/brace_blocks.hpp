#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "isa/bit_count.hpp"
#include "isa/blocks.hpp"
#include "isa/kernel.hpp"
#include "isa/structured_blocks.hpp"
#include "text/opaque.hpp"

namespace tessary::blocks {

// Where the first "{" outside opaque text stands and the "}" that matches it, or npos for each
// that is missing.
struct BraceMatch {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t open = npos;
    std::size_t close = npos;
};

// The brace matching of a data-shaping command sixty-four bytes at a time, from `p`, which lies
// outside opaque text: opaque text is taken out of each block as the keyword scan does, then the
// braces left are counted. While the depth is above 64 no block can bring it back to zero, so
// the braces of a block are only counted; otherwise they are walked one by one.
template <BlockKernel Kernel, text::SplitMode mode>
BraceMatch matchBraces(std::string_view s, std::size_t p) {
    const std::size_t n = s.size();
    BraceMatch match;
    std::size_t depth = 0;
    char close = 0;
    StructuredCursor cursor;
    while (p < n) {
        const BlockMasks m = classifyAt<Kernel>(s, p, BraceMarks{});
        if constexpr (mode == text::SplitMode::Flat) {
            // A block without quotes or braces, outside quoted text, changes nothing here; the
            // blocks after one are first tested for those alone, which passes over a long inner
            // command in a fraction of the time that classifying it takes.
            if (close == 0 && (m.quotes() | m.braceOpen | m.braceClose) == 0) {
                p += kBlockSize;
                while (p + kBlockSize <= n &&
                       Kernel::template holdsNone<'\'', '"', '[', '{', '}'>(s.data() + p)) {
                    p += kBlockSize;
                }
                continue;
            }
        }
        std::optional<std::uint64_t> unquoted;
        std::size_t next = p + kBlockSize;
        if constexpr (mode == text::SplitMode::Structured) {
            unquoted =
                outsideStructured<Kernel>(m, classifyStructureAt<Kernel>(s, p), s, p, cursor);
            next = cursor.next;
        } else {
            unquoted = outsideQuotes<Kernel>(m, s, p, close);
        }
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
        p = next;
    }
    if (depth == 0) match.open = BraceMatch::npos;
    return match;
}

}  // namespace tessary::blocks
