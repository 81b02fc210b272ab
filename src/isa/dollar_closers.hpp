#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "isa/blocks.hpp"
#include "isa/kernel.hpp"

namespace tessary::blocks {

// The closer of a dollar quote is the next copy of its own "$tag$" (text::dollarQuoteEnd). Tags
// are short, and a text dense with dollar quotes has several in every block, so the search takes
// its candidates from the block's "$" mask, and past the block from the library's search for a
// "$", and compares each as one or two words rather than with a call to memcmp. Every "$" is
// compared: filtering them first by the "$" that would end the closer costs more than the few
// comparisons it saves, since the walk waits on each quote's end before its next opener.

// The units of a word that come first in memory, `count` of them (at most eight).
constexpr std::uint64_t firstUnits(std::size_t count) {
    if (count >= 8) return ~std::uint64_t{0};
    if constexpr (std::endian::native == std::endian::little) {
        return (std::uint64_t{1} << (8 * count)) - 1;
    } else {
        return ~(~std::uint64_t{0} >> (8 * count));
    }
}

inline std::uint64_t wordAt(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether the "$tag$" of `length` units at `tag` stands again at `at`, after it. A tag of up
// to sixteen units is compared as one or two words wherever sixteen units can be read; a longer
// one, or one near the end of the text, with memcmp.
inline bool sameTagAt(std::string_view s, std::size_t tag, std::size_t at, std::size_t length) {
    if (at + length > s.size()) return false;
    const char* a = s.data() + at;
    const char* t = s.data() + tag;
    if (at + 16 <= s.size()) {
        if (length <= 8) return ((wordAt(a) ^ wordAt(t)) & firstUnits(length)) == 0;
        if (length <= 16) {
            return ((wordAt(a) ^ wordAt(t)) |
                    ((wordAt(a + 8) ^ wordAt(t + 8)) & firstUnits(length - 8))) == 0;
        }
    }
    return std::memcmp(a, t, length) == 0;
}

// The end of the first closer of the "$tag$" of `length` units at `tag` that starts at one of
// the "$" `dollars` of the block at `block`, from bit `j` on; 0 when none does.
inline std::size_t closerIn(std::uint64_t dollars, std::size_t j, std::string_view s,
                            std::size_t block, std::size_t tag, std::size_t length) {
    if (j >= kBlockSize) return 0;
    for (std::uint64_t starts = dollars & from(static_cast<unsigned>(j)); starts != 0;
         starts &= starts - 1) {
        const std::size_t candidate = block + lowest(starts);
        if (sameTagAt(s, tag, candidate, length)) return candidate + length;
    }
    return 0;
}

// The end of the first closer of the "$tag$" of `length` units at `tag` that starts at or after
// `from`, or the end of the text when none does: for a closer past the block, each "$" from
// the library's search, which skips text without one faster than the walk's classification.
inline std::size_t closerAfter(std::string_view s, std::size_t from, std::size_t tag,
                               std::size_t length) {
    for (std::size_t at = s.find('$', from);
         at != std::string_view::npos && at + length <= s.size(); at = s.find('$', at + 1)) {
        if (sameTagAt(s, tag, at, length)) return at + length;
    }
    return s.size();
}

}  // namespace tessary::blocks
