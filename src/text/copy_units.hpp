#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessary::text {

namespace detail {

// Copies `n` bytes, 1 to 2 * Size of them, as one load of the first Size and one of the last
// Size, stored after both are read (the two may overlap).
template <std::size_t Size>
[[gnu::always_inline]] inline void copyAsTwo(unsigned char* to, const unsigned char* from,
                                             std::size_t n) {
    unsigned char head[Size], tail[Size];
    std::memcpy(head, from, Size);
    std::memcpy(tail, from + n - Size, Size);
    std::memcpy(to, head, Size);
    std::memcpy(to + n - Size, tail, Size);
}

}  // namespace detail

// Copies the `n` units at `from` to `to` (the two do not overlap) and returns the end of the
// copy. The keywords and most clause texts of a statement are short: up to 64 bytes are copied
// inline, by pairs of overlapping loads and stores, which costs less than the call to memcpy
// and its own dispatch on the size; longer texts go to memcpy.
template <typename CodeUnit>
[[gnu::always_inline]] inline CodeUnit* copyUnits(const CodeUnit* from, std::size_t n,
                                                  CodeUnit* to) {
    const std::size_t bytes = n * sizeof(CodeUnit);
    auto* d = reinterpret_cast<unsigned char*>(to);
    const auto* s = reinterpret_cast<const unsigned char*>(from);
    if (bytes > 64) {
        std::memcpy(d, s, bytes);
    } else if (bytes > 16) {
        if (bytes > 32) {
            // The first 32 bytes and the last 32, each as two of 16.
            detail::copyAsTwo<16>(d, s, 32);
            detail::copyAsTwo<16>(d + bytes - 32, s + bytes - 32, 32);
        } else {
            detail::copyAsTwo<16>(d, s, bytes);
        }
    } else if (bytes >= 8) {
        detail::copyAsTwo<8>(d, s, bytes);
    } else if (bytes >= 4) {
        detail::copyAsTwo<4>(d, s, bytes);
    } else if (bytes != 0) {
        // One to three bytes: the first, the middle and the last cover them all.
        const unsigned char first = s[0], middle = s[bytes / 2], last = s[bytes - 1];
        d[0] = first;
        d[bytes / 2] = middle;
        d[bytes - 1] = last;
    }
    return to + n;
}

}  // namespace tessary::text
