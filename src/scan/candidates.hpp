#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "composer/text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessary {

// The letters whose word starts the keyword scan looks at, either case: a set fixed when
// compiling (the initials of all keywords) or one letter chosen at run time, bit n standing for
// 'A' + n. Each knows how to find its letters in sixteen bytes at once.
template <std::uint32_t Set>
struct LetterSet {
    static constexpr std::uint32_t mask = Set;

#if defined(__SSE2__)
    // Every run of consecutive letters is one range test: shifted so that the run starts at
    // -128, as SSE2 compares signed bytes only.
    struct Run {
        int first = 0;
        int length = 0;
    };
    static constexpr auto kRuns = [] {
        std::array<Run, 13> runs{};
        std::size_t count = 0;
        for (int letter = 0; letter < 26; ++letter) {
            if ((Set >> letter & 1u) == 0) continue;
            int length = 1;
            while (letter + length < 26 && (Set >> (letter + length) & 1u) != 0) ++length;
            runs[count++] = {letter, length};
            letter += length;
        }
        return std::pair{runs, count};
    }();

    __m128i match(__m128i lower) const {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            __m128i m = _mm_setzero_si128();
            ((m = _mm_or_si128(
                  m,
                  _mm_cmplt_epi8(_mm_add_epi8(lower, _mm_set1_epi8(static_cast<char>(
                                                         0x80 - ('a' + kRuns.first[I].first)))),
                                 _mm_set1_epi8(static_cast<char>(-128 + kRuns.first[I].length))))),
             ...);
            return m;
        }
        (std::make_index_sequence<kRuns.second>{});
    }
#endif
};

struct OneLetter {
    std::uint32_t mask;

#if defined(__SSE2__)
    __m128i match(__m128i lower) const {
        const int letter = std::countr_zero(mask);
        return _mm_cmpeq_epi8(lower, _mm_set1_epi8(static_cast<char>('a' + letter)));
    }
#endif
};

template <typename CodeUnit>
constexpr CodeUnit closingQuote(CodeUnit opener) {
    switch (text::unit(opener)) {
        case '\'':
            return CodeUnit('\'');
        case '"':
            return CodeUnit('"');
        case '[':
            return CodeUnit(']');
        default:
            return CodeUnit(0);
    }
}

template <typename CodeUnit>
bool startsWordWith(std::basic_string_view<CodeUnit> s, std::size_t p, std::uint32_t letters) {
    const unsigned letter = text::upper(s[p]) - 'A';
    return letter < 26 && (letters >> letter & 1u) != 0 && (p == 0 || !text::isNameChar(s[p - 1]));
}

// What a candidate walk reports. `word(p)` for a word start; `terminators(base, bits)` for the
// terminators at base + each set bit (a run of them at once where the text allows). Each
// returns kContinue, or the position at which the walk stops.
inline constexpr std::size_t kContinue = static_cast<std::size_t>(-1);

// Calls `visitor` for each candidate at or after `start`, in order, until it asks to stop;
// returns where it stopped, or the text's size. `start` must lie outside quoted text. A doubled
// quote closes and reopens the literal, which keeps it inside; an unclosed quote runs to the end.
template <typename CodeUnit, typename Letters, typename Visitor>
std::size_t forEachCandidate(std::basic_string_view<CodeUnit> s, std::size_t start,
                             const Letters& letters, bool terminators, Visitor& visitor) {
    CodeUnit close = 0;
    for (std::size_t p = start; p < s.size(); ++p) {
        const CodeUnit c = s[p];
        std::size_t stop = kContinue;
        if (close != 0) {
            if (c == close) close = 0;
        } else if (const CodeUnit closer = closingQuote(c); closer != 0) {
            close = closer;
        } else if (c == CodeUnit(';')) {
            if (terminators) stop = visitor.terminators(p, 1u);
        } else if (startsWordWith(s, p, letters.mask)) {
            stop = visitor.word(p);
        }
        if (stop != kContinue) return stop;
    }
    return s.size();
}

#if defined(__SSE2__)
// `Lanes` times sixteen bytes at a time: a few masks per block, then a walk over the bits that
// matter. Long blocks keep the walk's branches few and predictable; short ones waste less on
// the end of a short text.
template <int Lanes, typename Letters, typename Visitor>
std::size_t scanBlocks(std::string_view s, std::size_t start, const Letters& letters,
                       bool terminators, Visitor& visitor) {
    constexpr std::size_t kBlock = 16 * Lanes;
    constexpr std::uint64_t kFull =
        kBlock == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kBlock) - 1;
    const auto splat = [](int c) { return _mm_set1_epi8(static_cast<char>(c)); };
    // SSE2 compares signed bytes only, so a range test first moves the range to -128.
    const auto inRange = [](__m128i v, __m128i shift, __m128i end) {
        return _mm_cmplt_epi8(_mm_add_epi8(v, shift), end);
    };
    // Bits k and above; nothing for k = 64.
    const auto from = [](unsigned k) { return k < 64 ? ~std::uint64_t{0} << k : 0; };

    const __m128i caseBit = splat(0x20);
    const __m128i letterShift = splat(0x80 - 'a');
    const __m128i letterEnd = splat(-128 + 26);
    const __m128i digitShift = splat(0x80 - '0');
    const __m128i digitEnd = splat(-128 + 10);
    const __m128i underscore = splat('_');
    const __m128i dollar = splat('$');
    const __m128i dot = splat('.');
    const __m128i bang = splat('!');
    const __m128i single = splat('\'');
    const __m128i dbl = splat('"');
    const __m128i bracket = splat('[');
    const __m128i bracketClose = splat(']');
    const __m128i semicolon = splat(';');

    const std::size_t n = s.size();
    char close = 0;
    std::size_t p = start;
    while (p < n) {
        __m128i v[Lanes];
        std::uint64_t valid = kFull;
        if (p + kBlock <= n) {
            for (int i = 0; i < Lanes; ++i) {
                v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + p + 16 * i));
            }
        } else {
            char tail[kBlock];
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, s.data() + p, n - p);
            for (int i = 0; i < Lanes; ++i) {
                v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail + 16 * i));
            }
            valid = (std::uint64_t{1} << (n - p)) - 1;
        }
        // The 64 results of a byte test, one bit each.
        const auto bits = [&v](auto test) {
            std::uint64_t m = 0;
            for (int i = 0; i < Lanes; ++i) {
                m |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(test(v[i])))}
                     << (16 * i);
            }
            return m;
        };
        const auto equal = [&bits](__m128i c) {
            return bits([c](__m128i x) { return _mm_cmpeq_epi8(x, c); });
        };

        // Quote openers and closers, each kind on its own: "[" closes with "]".
        const std::uint64_t singles = equal(single) & valid;
        const std::uint64_t doubles = equal(dbl) & valid;
        const std::uint64_t brackets = equal(bracket) & valid;
        const std::uint64_t quotes = singles | doubles | brackets;
        const std::uint64_t bracketCloses =
            quotes != 0 || close == ']' ? equal(bracketClose) & valid : 0;

        std::uint64_t events = valid;
        if (close != 0) {
            const std::uint64_t closers = close == '\''  ? singles
                                          : close == '"' ? doubles
                                                         : bracketCloses;
            if (closers == 0) {
                // Quoted text that runs past this block is skipped with memchr.
                const void* at = p + kBlock < n
                                     ? std::memchr(s.data() + p + kBlock, close, n - p - kBlock)
                                     : nullptr;
                if (at == nullptr) return n;
                p = static_cast<std::size_t>(static_cast<const char*>(at) - s.data()) + 1;
                close = 0;
                continue;
            }
            events &= from(static_cast<unsigned>(std::countr_zero(closers)) + 1);
            close = 0;
        }

        const std::uint64_t terminatorBits = terminators ? equal(semicolon) : 0;
        std::uint64_t found = quotes | terminatorBits;
        if (letters.mask != 0) {
            const std::uint64_t initials =
                bits([&](__m128i x) { return letters.match(_mm_or_si128(x, caseBit)); });
            if (initials != 0) {
                // A name character before an initial means no word starts there.
                const std::uint64_t name = bits([&](__m128i x) {
                    const __m128i lower = _mm_or_si128(x, caseBit);
                    return _mm_or_si128(
                        _mm_or_si128(inRange(lower, letterShift, letterEnd),
                                     inRange(x, digitShift, digitEnd)),
                        _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x, _mm_setzero_si128()),
                                                  _mm_cmpeq_epi8(x, underscore)),
                                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, dollar),
                                                               _mm_cmpeq_epi8(x, dot)),
                                                  _mm_cmpeq_epi8(x, bang))));
                });
                const std::uint64_t before = p > 0 && text::isNameChar(s[p - 1]) ? 1 : 0;
                found |= initials & ~(name << 1 | before);
            }
        }
        events &= found;

        while (events != 0) {
            const auto bit = static_cast<unsigned>(std::countr_zero(events));
            if (terminatorBits >> bit & 1u) {
                // Every terminator up to the next other candidate, in one report.
                const std::uint64_t others = events & ~terminatorBits;
                const std::uint64_t run =
                    events & terminatorBits & (others != 0 ? (others & -others) - 1 : ~others);
                if (const std::size_t stop = visitor.terminators(p, run); stop != kContinue) {
                    return stop;
                }
                events &= ~run;
                continue;
            }
            events &= events - 1;
            if (quotes >> bit & 1u) {
                // The closers of the kind that opens here, chosen without a branch: the kinds
                // alternate too freely to be predicted.
                const auto kindAt = [bit](std::uint64_t openers) {
                    return std::uint64_t{0} - (openers >> bit & 1u);
                };
                const std::uint64_t closers =
                    ((singles & kindAt(singles)) | (doubles & kindAt(doubles)) |
                     (bracketCloses & kindAt(brackets))) &
                    from(bit + 1);
                if (closers == 0) {
                    close = closingQuote(s[p + bit]);
                    break;
                }
                events &= from(static_cast<unsigned>(std::countr_zero(closers)) + 1);
            } else if (const std::size_t stop = visitor.word(p + bit); stop != kContinue) {
                return stop;
            }
        }
        p += kBlock;
    }
    return n;
}

template <typename Letters, typename Visitor>
std::size_t forEachCandidate(std::string_view s, std::size_t start, const Letters& letters,
                             bool terminators, Visitor& visitor) {
    if (s.size() - start < 256) return scanBlocks<1>(s, start, letters, terminators, visitor);
    return scanBlocks<4>(s, start, letters, terminators, visitor);
}
#endif

}  // namespace tessary
