#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessary::text {

// Where `word` starts in `s`, as masks: visit(base, bits) is called in order with bit k of
// `bits` set for each start at base + k. The word must not overlap itself (no proper prefix of
// it is also a suffix), so its starts never overlap, and they are exactly what a leftmost
// search that resumes after each match finds. For bytes, sixteen starts are tested at once:
// each unit of the word is compared at its own offset and the results are combined, so a text
// dense with the word costs a few instructions per byte instead of a search per occurrence.
template <typename CodeUnit, std::size_t N, typename Visit>
void forEachWordStart(std::basic_string_view<CodeUnit> s, const CodeUnit (&word)[N], Visit visit) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<CodeUnit, char>) {
        __m128i units[N];
        for (std::size_t k = 0; k < N; ++k) units[k] = _mm_set1_epi8(word[k]);
        const auto at = [&s](std::size_t p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + p));
        };
        for (; i + 16 + N - 1 <= s.size(); i += 16) {
            // The first and the last unit rule out most blocks before the others are compared.
            __m128i all = _mm_and_si128(_mm_cmpeq_epi8(at(i), units[0]),
                                        _mm_cmpeq_epi8(at(i + N - 1), units[N - 1]));
            if (_mm_movemask_epi8(all) == 0) continue;
            for (std::size_t k = 1; k + 1 < N; ++k) {
                all = _mm_and_si128(all, _mm_cmpeq_epi8(at(i + k), units[k]));
            }
            if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(all)); bits != 0) {
                visit(i, bits);
            }
        }
    }
#endif
    const std::basic_string_view<CodeUnit> w(word, N);
    for (i = s.find(w, i); i != s.npos; i = s.find(w, i + N)) visit(i, 1u);
}

// `s` with every occurrence of `word` taken out, written into `out` at its exact size, so that
// the result is allocated once and never larger than it needs to be. Returns false, leaving
// `out` untouched, when `s` holds no occurrence.
template <typename CodeUnit, std::size_t N>
bool withoutWord(std::basic_string_view<CodeUnit> s, const CodeUnit (&word)[N],
                 std::basic_string<CodeUnit>& out) {
    // A short text, as most select lists are, is searched once, which tells that it holds no
    // occurrence more cheaply than the passes below.
    if (s.size() < 64 && s.find(std::basic_string_view<CodeUnit>(word, N)) == s.npos) return false;
    std::size_t count = 0;
    forEachWordStart(s, word, [&count](std::size_t, unsigned bits) {
        for (; bits != 0; bits &= bits - 1) ++count;
    });
    if (count == 0) return false;
    out.resize(s.size() - count * N);
    CodeUnit* at = out.data();
    CodeUnit* const end = at + out.size();
    std::size_t from = 0;
    // The runs between occurrences are short in a text dense with the word: one that fits in 16
    // bytes is copied as 16 bytes when both texts have room, and the next run overwrites the
    // excess.
    constexpr std::size_t kChunk = 16 / sizeof(CodeUnit);
    forEachWordStart(s, word, [&](std::size_t base, unsigned bits) {
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t start = base + static_cast<std::size_t>(std::countr_zero(bits));
            const std::size_t run = start - from;
            if (run <= kChunk && from + kChunk <= s.size() &&
                static_cast<std::size_t>(end - at) >= kChunk) {
                std::memcpy(at, s.data() + from, 16);
                at += run;
            } else {
                at = std::copy(s.data() + from, s.data() + start, at);
            }
            from = start + N;
        }
    });
    std::copy(s.data() + from, s.data() + s.size(), at);
    return true;
}

}  // namespace tessary::text
