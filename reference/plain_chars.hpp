#pragma once

#include <string_view>

namespace tessary::reference {

// The whitespace a keyword may end with: space, tab, line feed, vertical tab, form feed, return.
constexpr bool isKeywordSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A character that can stand inside a name, so that a keyword right after it is only the tail of
// a longer word. Every byte of a multi-byte UTF-8 sequence counts as one.
constexpr bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u == '.' || u == '!' || u >= 0x80;
}

constexpr char toUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Spaces only: tabs and line breaks belong to the text.
constexpr std::string_view trimSpaces(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

constexpr bool endsWithTerminator(std::string_view s) {
    const auto trimmed = trimSpaces(s);
    return !trimmed.empty() && trimmed.back() == ';';
}

}  // namespace tessary::reference
