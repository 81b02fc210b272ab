#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>
#include <type_traits>

namespace tessary::testing {

// A property of any composer as text, flags written as numbers.
template <typename Composer>
std::string readProperty(const Composer& c, Property p) {
    if (isFlagProperty(p)) return std::to_string(getFlag(c, p));
    return std::string(getText(c, p));
}

// Everything a caller can observe of a composer, in its own code units: the 19 properties (a
// text in `texts`, a flag in `flags`, the other slot left empty), the value of every clause
// entry where the composer keeps a clause list (the reference composer does not), and the
// shape state that the next reads of the output depend on.
template <typename CodeUnit = char>
struct ComposerState {
    using String = std::basic_string<CodeUnit>;

    std::array<String, kPropertyCount> texts{};
    std::array<Flag, kPropertyCount> flags{};
    bool hasEntries = false;
    std::array<String, kClauseCount> entries{};
    Flag shapeWrapped = kFalse;
    String shapeTail;
};

template <typename Composer>
auto stateOf(const Composer& c) {
    using CodeUnit = typename std::remove_cvref_t<decltype(c.ShapeTail())>::value_type;
    ComposerState<CodeUnit> s;
    for (const PropertyInfo& info : kProperties) {
        const auto at = static_cast<std::size_t>(info.property) - 1;
        if (isFlagProperty(info.property)) {
            s.flags[at] = getFlag(c, info.property);
        } else {
            s.texts[at] = getText(c, info.property);
        }
    }
    if constexpr (requires { c.ClauseList(); }) {
        s.hasEntries = true;
        for (std::int32_t row = 1; row <= kClauseCount; ++row) {
            s.entries[static_cast<std::size_t>(row - 1)] = c.ClauseList().Item(row).Value();
        }
    }
    s.shapeWrapped = c.ShapeWrapped();
    s.shapeTail = c.ShapeTail();
    return s;
}

// A text as a C++ string literal, so that a failing case can be pasted into a test.
std::string literal(std::string_view text);

// The parts in which two states of UTF-8 composers differ, one per line, with both values: the
// properties (flags as numbers), the entries where both keep them, whether the output is
// wrapped, and the shape tail. Empty when they agree.
std::string difference(const ComposerState<char>& expected, const ComposerState<char>& actual);

}  // namespace tessary::testing
