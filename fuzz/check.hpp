#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessary::fuzz {

// Texts are shown with every unit outside printable ASCII escaped, so that a report shows
// exactly which tab, quote or surrogate made the difference.
template <typename CodeUnit>
std::string shown(std::basic_string_view<CodeUnit> text) {
    std::string out = "\xC2\xAB";
    for (const CodeUnit c : text) {
        const auto u = static_cast<unsigned long>(static_cast<std::make_unsigned_t<CodeUnit>>(c));
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            out.push_back(static_cast<char>(u));
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, u < 0x100 ? "\\x%02lX" : "\\u%04lX", u);
            out += escape;
        }
    }
    return out + "\xC2\xBB";
}

// A broken invariant stops the run at once, so that libFuzzer keeps the input that caused it.
// `part` names what was compared within `what`; messages are built only on failure.
[[noreturn]] inline void violated(std::string_view what, std::string_view part = {},
                                  std::string_view detail = {}) {
    std::fprintf(stderr, "invariant violated: %.*s%s%.*s\n%.*s\n", static_cast<int>(what.size()),
                 what.data(), part.empty() ? "" : ": ", static_cast<int>(part.size()), part.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void require(bool holds, std::string_view what, std::string_view part = {}) {
    if (!holds) violated(what, part);
}

template <typename CodeUnit>
void requireEqual(std::basic_string_view<CodeUnit> actual,
                  std::basic_string_view<CodeUnit> expected, std::string_view what,
                  std::string_view part = {}) {
    if (actual != expected) {
        violated(what, part, "  got      " + shown(actual) + "\n  expected " + shown(expected));
    }
}

}  // namespace tessary::fuzz
