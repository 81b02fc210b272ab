#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "isa/dispatch.hpp"

namespace tessary {

// From this many code units on, a text the composer copies is copied around the caches: the
// copy and what is read next do not fit in them together, so the copy's lines would be fetched
// before they are written only to push out the next text's.
inline constexpr std::size_t kCopyAroundCachesFrom = 4 * 1024 * 1024;

// Copies `size` units from `from` to `to`, which do not overlap, with the stores of the vector
// kernel that go around the caches (a plain copy on the plain path), ordered before what
// follows. Out of line, as it is for long texts only: inlined, its kernels would crowd the short
// copies of the code that calls it.
template <typename CodeUnit>
[[gnu::noinline]] void copyAroundCaches(CodeUnit* to, const CodeUnit* from, std::size_t size) {
    char* const bytesTo = reinterpret_cast<char*>(to);
    const char* const bytesFrom = reinterpret_cast<const char*>(from);
    const std::size_t bytes = size * sizeof(CodeUnit);
    // Bytes whatever the code unit: the vector kernels' copy works on any text.
    dispatch<char>([bytesTo, bytesFrom, bytes]<typename Kernel>() {
        if constexpr (Kernel::kBlocks) {
            Kernel::streamCopy(bytesTo, bytesFrom, bytes);
            Kernel::fence();
        } else {
            std::memcpy(bytesTo, bytesFrom, bytes);
        }
    });
}

// The bytes copyTwiceAroundCaches reads at a time: a page, which measured faster than longer
// stretches.
inline constexpr std::size_t kCopyStretch = 4 * 1024;

// As copyAroundCaches, into both `to` and `alsoTo` while reading `from` once: each stretch is
// copied to the one from memory, then to the other from the nearest cache.
template <typename CodeUnit>
[[gnu::noinline]] void copyTwiceAroundCaches(CodeUnit* to, CodeUnit* alsoTo, const CodeUnit* from,
                                             std::size_t size) {
    char* const bytesTo = reinterpret_cast<char*>(to);
    char* const bytesAlsoTo = reinterpret_cast<char*>(alsoTo);
    const char* const bytesFrom = reinterpret_cast<const char*>(from);
    const std::size_t bytes = size * sizeof(CodeUnit);
    dispatch<char>([bytesTo, bytesAlsoTo, bytesFrom, bytes]<typename Kernel>() {
        if constexpr (Kernel::kBlocks) {
            // Each stretch ends where `to` is aligned to one, so that only `alsoTo` may have a
            // line written in two parts.
            for (std::size_t at = 0; at < bytes;) {
                const auto address = reinterpret_cast<std::uintptr_t>(bytesTo + at);
                const std::size_t n = std::min(bytes - at, kCopyStretch - address % kCopyStretch);
                Kernel::streamCopy(bytesTo + at, bytesFrom + at, n);
                Kernel::streamCopy(bytesAlsoTo + at, bytesFrom + at, n);
                at += n;
            }
            Kernel::fence();
        } else {
            std::memcpy(bytesTo, bytesFrom, bytes);
            std::memcpy(bytesAlsoTo, bytesFrom, bytes);
        }
    });
}

}  // namespace tessary
