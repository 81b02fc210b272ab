#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "isa/blocks.hpp"
#include "isa/dispatch.hpp"
#include "isa/kernel.hpp"
#include "isa/letters.hpp"
#include "text/chars.hpp"
#include "text/opaque.hpp"

namespace tessary {

template <typename CodeUnit>
bool startsWordWith(std::basic_string_view<CodeUnit> s, std::size_t p, std::uint32_t letters) {
    const unsigned letter = text::upper(s[p]) - 'A';
    return letter < 26 && (letters >> letter & 1u) != 0 && (p == 0 || !text::isNameChar(s[p - 1]));
}

// What a candidate walk reports: `word(p)` for a word start that begins with one of the walk's
// letters, and `terminators(base, bits)` for the terminators at base + each set bit. Each returns
// kContinue, or the position at which the walk stops. Candidates of one kind come in order; a
// walk that asks for both kinds (the one that records every keyword) never stops.
inline constexpr std::size_t kContinue = static_cast<std::size_t>(-1);

// The plain walk, one code unit at a time: for 16-bit code units, for targets without SSE2, and
// for UTF-8 when TESSARY_SCAN_PATH asks for it. `start` must lie outside opaque text.
template <typename CodeUnit, typename Letters, typename Visitor>
std::size_t plainCandidates(std::basic_string_view<CodeUnit> s, std::size_t start,
                            const Letters& letters, bool terminators, Visitor& visitor) {
    for (std::size_t p = start; p < s.size();) {
        if (const std::size_t end = text::opaqueEnd(s, p); end != p) {
            p = end;
            continue;
        }
        std::size_t stop = kContinue;
        if (s[p] == CodeUnit(';')) {
            if (terminators) stop = visitor.terminators(p, 1u);
        } else if (startsWordWith(s, p, letters.mask)) {
            stop = visitor.word(p);
        }
        if (stop != kContinue) return stop;
        ++p;
    }
    return s.size();
}

namespace blocks {

// Reports the words at base + each set bit of `words`, in order.
template <typename Visitor>
std::size_t reportWords(std::size_t base, std::uint64_t words, Visitor& visitor) {
    for (; words != 0; words &= words - 1) {
        if (const std::size_t stop = visitor.word(base + lowest(words)); stop != kContinue) {
            return stop;
        }
    }
    return kContinue;
}

// The walk of the vector paths, sixty-four bytes at a time: each block is classified into bit
// masks, quoted text is taken out (a quote left open is carried into the next block, or skipped
// with memchr when no closer is in sight), then the terminators and the word starts that are
// left are reported. Same contract as plainCandidates.
template <BlockKernel Kernel, typename Letters, typename Visitor>
std::size_t scan(std::string_view s, std::size_t start, const Letters& letters, bool terminators,
                 Visitor& visitor) {
    const std::size_t n = s.size();
    char close = 0;
    std::size_t p = start;
    while (p < n) {
        const BlockMasks m = classifyAt<Kernel>(s, p, letters);
        const std::optional<std::uint64_t> unquoted = outsideQuotes<Kernel>(m, s, p, close);
        if (!unquoted) continue;
        const std::uint64_t outside = *unquoted;

        if (const std::uint64_t ends = m.semicolon & outside; terminators && ends != 0) {
            if (const std::size_t stop = visitor.terminators(p, ends); stop != kContinue) {
                return stop;
            }
        }
        if (letters.mask != 0) {
            const std::uint64_t afterName = p > 0 && text::isNameChar(s[p - 1]) ? 1 : 0;
            const std::uint64_t words = m.wordStarts & outside & ~afterName;
            if (const std::size_t stop = reportWords(p, words, visitor); stop != kContinue) {
                return stop;
            }
        }
        p += kBlockSize;
    }
    return n;
}

}  // namespace blocks

// Calls `visitor` for each candidate at or after `start`, in order, until it asks to stop;
// returns where it stopped, or the text's size. `start` must lie outside quoted text.
template <typename CodeUnit, typename Letters, typename Visitor>
std::size_t forEachCandidate(std::basic_string_view<CodeUnit> s, std::size_t start,
                             const Letters& letters, bool terminators, Visitor& visitor) {
    return dispatch<CodeUnit>([&]<typename Kernel>() {
        if constexpr (Kernel::kBlocks) {
            return blocks::scan<Kernel>(s, start, letters, terminators, visitor);
        } else {
            return plainCandidates(s, start, letters, terminators, visitor);
        }
    });
}

}  // namespace tessary
