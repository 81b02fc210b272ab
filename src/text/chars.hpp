#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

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
