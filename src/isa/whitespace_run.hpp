#pragma once

// A run of whitespace skipped sixteen bytes at a time where the target has SSE2, which every
// x86-64 target has, so it needs no dispatch; a unit at a time elsewhere and for 16-bit units.

#include <bit>
#include <cstddef>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/chars.hpp"

namespace tessary {

// The first position at or after `i` that holds no whitespace, or the text's size.
template <typename CodeUnit>
std::size_t skipWhitespace(std::basic_string_view<CodeUnit> s, std::size_t i) {
#if defined(__SSE2__)
    if constexpr (std::is_same_v<CodeUnit, char>) {
        // Space, or tab to carriage return (9-13), moved to the bottom of the signed bytes.
        const __m128i space = _mm_set1_epi8(' ');
        const __m128i controlShift = _mm_set1_epi8(static_cast<char>(0x80 - '\t'));
        const __m128i controlEnd = _mm_set1_epi8(static_cast<char>(-128 + 5));
        for (; i + 16 <= s.size(); i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            const __m128i white =
                _mm_or_si128(_mm_cmpeq_epi8(v, space),
                             _mm_cmplt_epi8(_mm_add_epi8(v, controlShift), controlEnd));
            const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFFu;
            if (other != 0) return i + static_cast<std::size_t>(std::countr_zero(other));
        }
    }
#endif
    while (i < s.size() && text::isWhitespace(s[i])) ++i;
    return i;
}

}  // namespace tessary
