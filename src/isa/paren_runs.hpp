#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessary::blocks {

// The depths of a few parentheses in a row, looked up rather than walked: a block with up to
// kLookedUpParens of them, with up to kLookedUpDepth open before it, is read from one entry,
// found by the number of its parentheses and the order of its "(" and ")" among them. The
// lookup takes a fixed number of steps, where the walk's branches, taken in an order as
// irregular as the text's, are mispredicted in most blocks.
inline constexpr unsigned kLookedUpParens = 8;
inline constexpr unsigned kLookedUpDepth = 2;

// What an entry holds: for each depth d open before the parentheses (0 to kLookedUpDepth), a
// field of kSegmentBits bits whose bit j says whether the units after the first j parentheses
// (up to the next) are at depth 0; and above them, how far the parentheses on their own go
// below their start (the ")" that find none of theirs open).
inline constexpr unsigned kSegmentBits = kLookedUpParens + 1;
inline constexpr unsigned kDropsShift = kSegmentBits * (kLookedUpDepth + 1);
static_assert(kDropsShift + 4 <= 32 && kLookedUpParens < 16, "an entry holds 32 bits");

// The entry of `count` parentheses whose bit j of `order` is set when the j-th opens, at
// index (1 << count) | order; a ")" with none open is ignored, as everywhere.
constexpr std::array<std::uint32_t, std::size_t{2} << kLookedUpParens> makeParenRuns() {
    std::array<std::uint32_t, std::size_t{2} << kLookedUpParens> runs{};
    for (unsigned count = 0; count <= kLookedUpParens; ++count) {
        for (unsigned order = 0; order < 1u << count; ++order) {
            std::uint32_t entry = 0;
            for (unsigned before = 0; before <= kLookedUpDepth; ++before) {
                unsigned depth = before;
                std::uint32_t atZero = depth == 0 ? 1u : 0u;
                for (unsigned j = 0; j < count; ++j) {
                    if ((order >> j & 1u) != 0) {
                        ++depth;
                    } else if (depth > 0) {
                        --depth;
                    }
                    if (depth == 0) atZero |= 1u << (j + 1);
                }
                entry |= atZero << (kSegmentBits * before);
            }
            int relative = 0;
            int lowest = 0;
            for (unsigned j = 0; j < count; ++j) {
                relative += (order >> j & 1u) != 0 ? 1 : -1;
                lowest = relative < lowest ? relative : lowest;
            }
            entry |= static_cast<std::uint32_t>(-lowest) << kDropsShift;
            runs[(std::size_t{1} << count) | order] = entry;
        }
    }
    return runs;
}

inline constexpr std::array<std::uint32_t, std::size_t{2} << kLookedUpParens> kParenRuns =
    makeParenRuns();

}  // namespace tessary::blocks
