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

// Where a depth of `depth` (1 to 64) at the start of a block first falls to zero, through the
// block's opening braces `opens` and closing braces `closes`: the bit of that closing brace, or
// none. A kernel that follows the depth of all sixty-four positions at once does so; otherwise
// each closing brace in turn is looked at: the depth ends at the first one that the closing
// braces up to it outnumber the opening ones before it by the depth.
template <BlockKernel Kernel>
std::uint64_t depthEnd(std::uint64_t opens, std::uint64_t closes, std::size_t depth) {
    if constexpr (requires { Kernel::depthEnd(opens, closes, 1u); }) {
        return Kernel::depthEnd(opens, closes, static_cast<unsigned>(depth));
    } else {
        std::size_t seen = 0;
        for (std::uint64_t rest = closes; rest != 0; rest &= rest - 1) {
            const std::uint64_t close = rest & (~rest + 1);
            if (++seen - bitCount(opens & (close - 1)) == depth) return close;
        }
        return 0;
    }
}

// The brace matching of a data-shaping command sixty-four bytes at a time, from `p`, which lies
// outside opaque text: opaque text is taken out of each block as the keyword scan does, then the
// braces left are counted. Closing braces before the first opening one do not count. A block
// with fewer closing braces than the depth cannot bring it back to zero, so its braces are
// only counted; otherwise depthEnd finds where the depth ends, if it does.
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
                outsideStructured<Kernel>(m, classifyEveryBlockAt<Kernel>(s, p), s, p, cursor);
            next = cursor.next;
        } else {
            unquoted = outsideQuotes<Kernel>(m, s, p, close);
        }
        if (!unquoted) continue;
        const std::uint64_t outside = *unquoted;
        std::uint64_t opens = m.braceOpen & outside;
        std::uint64_t closes = m.braceClose & outside;
        if (depth == 0 ? opens == 0 : (opens | closes) == 0) {
            p = next;
            continue;
        }
        if (depth == 0) {
            const unsigned bit = lowest(opens);
            match.open = p + bit;
            depth = 1;
            opens &= from(bit + 1);
            closes &= from(bit + 1);
        }
        const std::size_t closed = bitCount(closes);
        if (closed >= depth) {
            if (const std::uint64_t end = depthEnd<Kernel>(opens, closes, depth); end != 0) {
                match.close = p + lowest(end);
                return match;
            }
        }
        depth += bitCount(opens);
        depth -= closed;
        p = next;
    }
    if (depth == 0) match.open = BraceMatch::npos;
    return match;
}

}  // namespace tessary::blocks
