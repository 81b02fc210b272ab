#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessary::text {

// Every rule of the scan is stated on ASCII code units; any unit above 0x7F is part of a name,
// whether it is a UTF-8 byte or a UTF-16 unit, so the same rules serve both encodings.
template <typename CodeUnit>
constexpr unsigned unit(CodeUnit c) {
    return static_cast<std::make_unsigned_t<CodeUnit>>(c);
}

template <typename CodeUnit>
constexpr bool isWhitespace(CodeUnit c) {
    const unsigned u = unit(c);
    return u == ' ' || (u >= '\t' && u <= '\r');
}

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
    while (i < s.size() && isWhitespace(s[i])) ++i;
    return i;
}

constexpr std::array<bool, 128> makeNameChars() {
    std::array<bool, 128> name{};
    for (unsigned u = 0; u < 128; ++u) {
        name[u] = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                  u == '_' || u == '$' || u == '.' || u == '!';
    }
    return name;
}
inline constexpr std::array<bool, 128> kNameChars = makeNameChars();

// Letters, digits, "_", "$", ".", "!", and every unit of a non-ASCII character.
template <typename CodeUnit>
constexpr bool isNameChar(CodeUnit c) {
    const unsigned u = unit(c);
    return u >= 0x80 || kNameChars[u];
}

// Upper-casing for the search maps a-z only; every other unit stays as it is.
template <typename CodeUnit>
constexpr unsigned upper(CodeUnit c) {
    const unsigned u = unit(c);
    return (u >= 'a' && u <= 'z') ? u - ('a' - 'A') : u;
}

// Clause texts are trimmed of the space character only; tabs and line breaks stay.
template <typename CodeUnit>
constexpr std::basic_string_view<CodeUnit> trimSpaces(std::basic_string_view<CodeUnit> v) {
    while (!v.empty() && v.front() == CodeUnit(' ')) v.remove_prefix(1);
    while (!v.empty() && v.back() == CodeUnit(' ')) v.remove_suffix(1);
    return v;
}

template <typename CodeUnit>
constexpr bool endsWithTerminator(std::basic_string_view<CodeUnit> v) {
    v = trimSpaces(v);
    return !v.empty() && v.back() == CodeUnit(';');
}

}  // namespace tessary::text
