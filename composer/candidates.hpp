#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessary {

// What the keyword scan has to look at, outside quoted text: terminators when `terminators`,
// and letters of the set `letters` (bit n for 'A' + n, either case) that start a word.
struct CandidateKinds {
    std::uint32_t letters;
    bool terminators;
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
template <typename CodeUnit, typename Visitor>
std::size_t forEachCandidate(std::basic_string_view<CodeUnit> s, std::size_t start,
                             CandidateKinds kinds, Visitor& visitor) {
    CodeUnit close = 0;
    for (std::size_t p = start; p < s.size(); ++p) {
        const CodeUnit c = s[p];
        std::size_t stop = kContinue;
        if (close != 0) {
            if (c == close) close = 0;
        } else if (const CodeUnit closer = closingQuote(c); closer != 0) {
            close = closer;
        } else if (c == CodeUnit(';')) {
            if (kinds.terminators) stop = visitor.terminators(p, 1u);
        } else if (startsWordWith(s, p, kinds.letters)) {
            stop = visitor.word(p);
        }
        if (stop != kContinue) return stop;
    }
    return s.size();
}

#if defined(__SSE2__)
// Sixteen bytes at a time: a few masks per block, then a walk over the bits that matter.
template <typename Visitor>
std::size_t forEachCandidate(std::string_view s, std::size_t start, CandidateKinds kinds,
                             Visitor& visitor) {
    const auto splat = [](int c) { return _mm_set1_epi8(static_cast<char>(c)); };
    const auto bits = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
    // SSE2 compares signed bytes only, so a range test first moves the range to -128.
    const auto inRange = [](__m128i v, __m128i shift, __m128i end) {
        return _mm_cmplt_epi8(_mm_add_epi8(v, shift), end);
    };

    // The letter set as runs of consecutive letters, a range test each (the keyword initials
    // make five runs).
    __m128i runShift[13];
    __m128i runEnd[13];
    int runs = 0;
    for (std::uint32_t rest = kinds.letters & 0x3FFFFFFu; rest != 0;) {
        const int first = std::countr_zero(rest);
        const int length = std::countr_one(rest >> first);
        runShift[runs] = splat(0x80 - ('a' + first));
        runEnd[runs] = splat(-128 + length);
        ++runs;
        rest &= ~(((1u << length) - 1) << first);
    }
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
    const __m128i semicolon = splat(';');

    const std::size_t n = s.size();
    char close = 0;
    std::size_t p = start;
    while (p < n) {
        __m128i v;
        unsigned valid = 0xFFFFu;
        if (p + 16 <= n) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + p));
        } else {
            char tail[16];
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, s.data() + p, n - p);
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail));
            valid = (1u << (n - p)) - 1;
        }
        unsigned from = 0;
        if (close != 0) {
            const unsigned closers = bits(_mm_cmpeq_epi8(v, splat(close))) & valid;
            if (closers == 0) {
                // Quoted text that runs past this block is skipped with memchr.
                const void* at =
                    p + 16 < n ? std::memchr(s.data() + p + 16, close, n - p - 16) : nullptr;
                if (at == nullptr) return n;
                p = static_cast<std::size_t>(static_cast<const char*>(at) - s.data()) + 1;
                close = 0;
                continue;
            }
            from = static_cast<unsigned>(std::countr_zero(closers)) + 1;
            close = 0;
        }

        const unsigned quotes =
            bits(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, single), _mm_cmpeq_epi8(v, dbl)),
                              _mm_cmpeq_epi8(v, bracket)));
        const unsigned terminators = kinds.terminators ? bits(_mm_cmpeq_epi8(v, semicolon)) : 0u;
        unsigned events = quotes | terminators;
        if (runs != 0) {
            const __m128i lower = _mm_or_si128(v, caseBit);
            __m128i m = inRange(lower, runShift[0], runEnd[0]);
            for (int i = 1; i < runs; ++i)
                m = _mm_or_si128(m, inRange(lower, runShift[i], runEnd[i]));
            if (unsigned initials = bits(m); initials != 0) {
                // A name character before an initial means no word starts there.
                const __m128i name =
                    _mm_or_si128(_mm_or_si128(inRange(lower, letterShift, letterEnd),
                                              inRange(v, digitShift, digitEnd)),
                                 _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, _mm_setzero_si128()),
                                                           _mm_cmpeq_epi8(v, underscore)),
                                              _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, dollar),
                                                                        _mm_cmpeq_epi8(v, dot)),
                                                           _mm_cmpeq_epi8(v, bang))));
                const unsigned before = p > 0 && text::isNameChar(s[p - 1]) ? 1u : 0u;
                events |= initials & ~(bits(name) << 1 | before);
            }
        }
        events &= valid & (0xFFFFu << from);

        while (events != 0) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(events));
            if (terminators >> bit & 1u) {
                // Every terminator up to the next other candidate, in one report.
                const unsigned others = events & ~terminators;
                const unsigned run =
                    events & terminators & (others != 0 ? (others & -others) - 1 : ~0u);
                if (const std::size_t stop = visitor.terminators(p, run); stop != kContinue) {
                    return stop;
                }
                events &= ~run;
                continue;
            }
            events &= events - 1;
            if (quotes >> bit & 1u) {
                const char closer = closingQuote(s[p + bit]);
                const unsigned closers =
                    bits(_mm_cmpeq_epi8(v, splat(closer))) & valid & (0xFFFFu << (bit + 1));
                if (closers == 0) {
                    close = closer;
                    break;
                }
                events &= 0xFFFFu << (std::countr_zero(closers) + 1);
            } else if (const std::size_t stop = visitor.word(p + bit); stop != kContinue) {
                return stop;
            }
        }
        p += 16;
    }
    return n;
}
#endif

}  // namespace tessary
