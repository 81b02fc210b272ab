#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>

namespace tessary::testing {

// A property of either composer as text, flags written as numbers.
template <typename Composer>
std::string readProperty(const Composer& c, Property p) {
    if (isFlagProperty(p)) return std::to_string(getFlag(c, p));
    return std::string(getText(c, p));
}

// Everything a caller can observe: the 19 properties, flags written as numbers, and the shape
// state that the next reads of the output depend on.
struct ComposerState {
    std::array<std::string, kPropertyCount> properties;
    bool shapeWrapped = false;
    std::string shapeTail;

    bool operator==(const ComposerState&) const = default;
};

template <typename Composer>
ComposerState stateOf(const Composer& c) {
    ComposerState s;
    for (int n = 1; n <= kPropertyCount; ++n) {
        s.properties[static_cast<std::size_t>(n - 1)] = readProperty(c, *propertyFromNumber(n));
    }
    s.shapeWrapped = c.ShapeWrapped() != 0;
    s.shapeTail = c.ShapeTail();
    return s;
}

// A text as a C++ string literal, so that a failing case can be pasted into a test.
std::string literal(std::string_view text);

// The properties in which two states differ, one per line, with both values.
std::string difference(const ComposerState& expected, const ComposerState& actual);

}  // namespace tessary::testing
