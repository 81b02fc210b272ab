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

// Calls `visit(p)` for each candidate at or after `start`, in order, until it returns true;
// returns where it stopped, or the text's size. `start` must lie outside quoted text. A doubled
// quote closes and reopens the literal, which keeps it inside; an unclosed quote runs to the end.
template <typename CodeUnit, typename Visit>
std::size_t forEachCandidate(std::basic_string_view<CodeUnit> s, std::size_t start,
                             CandidateKinds kinds, Visit&& visit) {
    CodeUnit close = 0;
    for (std::size_t p = start; p < s.size(); ++p) {
        const CodeUnit c = s[p];
        if (close != 0) {
            if (c == close) close = 0;
        } else if (const CodeUnit closer = closingQuote(c); closer != 0) {
            close = closer;
        } else if (c == CodeUnit(';') ? kinds.terminators : startsWordWith(s, p, kinds.letters)) {
            if (visit(p)) return p;
        }
    }
    return s.size();
}

#if defined(__SSE2__)
// Sixteen bytes at a time: one set of masks per block, then a walk over the bits that matter.
template <typename Visit>
std::size_t forEachCandidate(std::string_view s, std::size_t start, CandidateKinds kinds,
                             Visit&& visit) {
    __m128i letterVectors[26];
    int letterCount = 0;
    for (unsigned n = 0; n < 26; ++n) {
        if (kinds.letters >> n & 1u) letterVectors[letterCount++] = _mm_set1_epi8(char('a' + n));
    }
    const auto bits = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
    const auto eq = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    // Letters, digits, "_", "$", ".", "!" and every byte of a non-ASCII character. The range
    // tests move each range to the bottom of the signed bytes, as SSE2 compares signed only.
    const auto nameBits = [&](__m128i v, __m128i lower) {
        const __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(lower, _mm_set1_epi8(0x80 - 'a')),
                                              _mm_set1_epi8(char(-128 + 26)));
        const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x80 - '0')),
                                             _mm_set1_epi8(char(-128 + 10)));
        const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128());
        const __m128i punct = _mm_or_si128(_mm_or_si128(eq(v, '_'), eq(v, '$')),
                                           _mm_or_si128(eq(v, '.'), eq(v, '!')));
        return bits(_mm_or_si128(_mm_or_si128(letter, digit), _mm_or_si128(high, punct)));
    };

    char close = 0;
    const std::size_t n = s.size();
    for (std::size_t p = start; p < n; p += 16) {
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
        const unsigned single = bits(eq(v, '\''));
        const unsigned dbl = bits(eq(v, '"'));
        const unsigned bracketClose = bits(eq(v, ']'));
        const unsigned opens = (single | dbl | bits(eq(v, '['))) & valid;
        unsigned events = kinds.terminators ? bits(eq(v, ';')) : 0u;
        if (letterCount != 0) {
            const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
            __m128i m = _mm_cmpeq_epi8(lower, letterVectors[0]);
            for (int i = 1; i < letterCount; ++i) {
                m = _mm_or_si128(m, _mm_cmpeq_epi8(lower, letterVectors[i]));
            }
            if (const unsigned initials = bits(m); initials != 0) {
                const unsigned before = p > 0 && text::isNameChar(s[p - 1]) ? 1u : 0u;
                events |= initials & ~(nameBits(v, lower) << 1 | before);
            }
        }
        events &= valid;
        if ((events | opens) == 0 && close == 0) continue;

        unsigned from = 0;
        for (;;) {
            if (close != 0) {
                const unsigned closers = close == '\'' ? single : close == '"' ? dbl : bracketClose;
                const unsigned ahead = closers & valid & (0xFFFFu << from);
                if (ahead == 0) break;
                from = static_cast<unsigned>(std::countr_zero(ahead)) + 1;
                close = 0;
            }
            const unsigned ahead = (events | opens) & (0xFFFFu << from);
            if (ahead == 0) break;
            const unsigned bit = static_cast<unsigned>(std::countr_zero(ahead));
            from = bit + 1;
            if (opens >> bit & 1u) {
                close = closingQuote(s[p + bit]);
            } else if (visit(p + bit)) {
                return p + bit;
            }
        }
    }
    return n;
}
#endif

}  // namespace tessary
