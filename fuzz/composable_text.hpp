#pragma once

#include <string>
#include <string_view>
#include <tessary/keyword_table.hpp>

namespace tessary::fuzz {

template <typename CodeUnit>
constexpr unsigned unitOf(CodeUnit c) {
    return static_cast<std::make_unsigned_t<CodeUnit>>(c);
}

template <typename CodeUnit>
constexpr bool isSpace(CodeUnit c) {
    const unsigned u = unitOf(c);
    return u == ' ' || (u >= '\t' && u <= '\r');
}

template <typename CodeUnit>
constexpr bool isNamePart(CodeUnit c) {
    const unsigned u = unitOf(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u == '.' || u == '!' || u >= 0x80;
}

// Whether `key` would be found at `at` once the text stands in a composed statement, where a
// space always follows a clause: so the end of the text counts as the keyword's final space.
template <typename CodeUnit>
bool keywordAt(std::basic_string_view<CodeUnit> text, std::size_t at, std::string_view key) {
    std::size_t i = at;
    for (std::size_t k = 0; k < key.size(); ++k) {
        const bool last = k + 1 == key.size();
        if (key[k] != ' ') {
            if (i >= text.size()) return false;
            unsigned u = unitOf(text[i++]);
            if (u >= 'a' && u <= 'z') u -= 'a' - 'A';
            if (u != static_cast<unsigned char>(key[k])) return false;
        } else if (last) {
            return i >= text.size() || isSpace(text[i]);
        } else {
            if (i >= text.size() || !isSpace(text[i])) return false;
            while (i < text.size() && isSpace(text[i])) ++i;
        }
    }
    return true;
}

// A clause text that composition writes so that the scan finds it again unchanged: not empty,
// no space at either end, every quote and bracket closed, and no keyword, ";" (or, inside a
// data-shaping command, brace) outside them; nor, so that both modes read it alike, anything
// that opens a comment or dollar quote or changes the depth of the parentheses.
template <typename CodeUnit>
bool isComposable(std::basic_string_view<CodeUnit> text, bool bracesAllowed) {
    if (text.empty() || text.front() == CodeUnit(' ') || text.back() == CodeUnit(' ')) return false;
    unsigned close = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned u = unitOf(text[i]);
        if (close != 0) {
            if (u == close) close = 0;
            continue;
        }
        if (u == '\'' || u == '"') {
            close = u;
        } else if (u == '[') {
            close = ']';
        } else if (u == ';' || (!bracesAllowed && (u == '{' || u == '}'))) {
            return false;
        } else if (u == '-' || u == '/' || u == '$' || u == '(' || u == ')') {
            return false;
        } else if (i == 0 || !isNamePart(text[i - 1])) {
            for (const KeywordRow& row : kKeywordTable) {
                if (row.kind != ClauseKind::Terminator && keywordAt(text, i, row.key)) return false;
            }
        }
    }
    return close == 0;
}

enum class Quoting { Single, Double, Bracket, Name, Comparison };
inline constexpr int kQuotingCount = 5;

// Turns any bytes into a composable clause text: free text goes inside quotes (a quote doubled)
// or brackets (a "]" dropped), a name keeps its letters and digits behind a prefix that no
// keyword starts inside.
inline std::string composableFrom(std::string_view raw, Quoting quoting) {
    const auto quoted = [raw](char quote) {
        std::string out(1, quote);
        for (const char c : raw) {
            out.push_back(c);
            if (c == quote) out.push_back(c);
        }
        out.push_back(quote);
        return out;
    };
    const auto name = [raw] {
        std::string out = "c_";
        for (const char c : raw) {
            const auto u = static_cast<unsigned char>(c);
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
                out.push_back(c);
            }
        }
        return out;
    };
    switch (quoting) {
        case Quoting::Single:
            return quoted('\'');
        case Quoting::Double:
            return quoted('"');
        case Quoting::Bracket: {
            std::string out = "[";
            for (const char c : raw) {
                if (c != ']') out.push_back(c);
            }
            return out + "]";
        }
        case Quoting::Name:
            return name();
        case Quoting::Comparison:
            break;
    }
    return name() + " = " + quoted('\'');
}

}  // namespace tessary::fuzz
