#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "composer/properties.hpp"

namespace tessary::testing {

// Both composers have the same member functions, so one switch reads and writes either.
template <typename Composer>
std::string readProperty(const Composer& c, Property p) {
    switch (p) {
        case Property::SQLInputString:
            return std::string(c.SQLInputString());
        case Property::SQLParameters:
            return std::string(c.SQLParameters());
        case Property::SQLTransform:
            return std::string(c.SQLTransform());
        case Property::SQLUpdate:
            return std::string(c.SQLUpdate());
        case Property::SQLInsertInto:
            return std::string(c.SQLInsertInto());
        case Property::SQLDelete:
            return std::string(c.SQLDelete());
        case Property::SQLSelect:
            return std::string(c.SQLSelect());
        case Property::SQLFrom:
            return std::string(c.SQLFrom());
        case Property::SQLPreference:
            return std::string(c.SQLPreference());
        case Property::SQLNoconsole:
            return std::to_string(c.SQLNoconsole());
        case Property::SQLPlain:
            return std::to_string(c.SQLPlain());
        case Property::SQLNoWait:
            return std::to_string(c.SQLNoWait());
        case Property::SQLWhere:
            return std::string(c.SQLWhere());
        case Property::SQLGroupBy:
            return std::string(c.SQLGroupBy());
        case Property::SQLHaving:
            return std::string(c.SQLHaving());
        case Property::SQLUnion:
            return std::string(c.SQLUnion());
        case Property::SQLOrderBy:
            return std::string(c.SQLOrderBy());
        case Property::SQLPivot:
            return std::string(c.SQLPivot());
        case Property::SQLOutputString:
            return std::string(c.SQLOutputString());
    }
    return {};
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
