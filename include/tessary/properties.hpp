#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "cls_tessary.hpp"

namespace tessary {

// The 19 properties in interface order; the number is the property's position (1-19).
enum class Property : int {
    SQLInputString = 1,
    SQLParameters,
    SQLTransform,
    SQLUpdate,
    SQLInsertInto,
    SQLDelete,
    SQLSelect,
    SQLFrom,
    SQLPreference,
    SQLNoconsole,
    SQLPlain,
    SQLNoWait,
    SQLWhere,
    SQLGroupBy,
    SQLHaving,
    SQLUnion,
    SQLOrderBy,
    SQLPivot,
    SQLOutputString,
};

inline constexpr int kPropertyCount = 19;

inline constexpr std::array<std::string_view, kPropertyCount> kPropertyNames{
    "SQLInputString", "SQLParameters", "SQLTransform", "SQLUpdate",       "SQLInsertInto",
    "SQLDelete",      "SQLSelect",     "SQLFrom",      "SQLPreference",   "SQLNoconsole",
    "SQLPlain",       "SQLNoWait",     "SQLWhere",     "SQLGroupBy",      "SQLHaving",
    "SQLUnion",       "SQLOrderBy",    "SQLPivot",     "SQLOutputString",
};

constexpr std::string_view propertyName(Property p) {
    return kPropertyNames[static_cast<std::size_t>(p) - 1];
}

constexpr bool isFlagProperty(Property p) {
    return p == Property::SQLNoconsole || p == Property::SQLPlain || p == Property::SQLNoWait;
}

constexpr std::optional<Property> propertyFromNumber(int number) {
    if (number < 1 || number > kPropertyCount) return std::nullopt;
    return static_cast<Property>(number);
}

// Exact, case-sensitive lookup; hosts that want automation's case-insensitive names fold first.
constexpr std::optional<Property> propertyFromName(std::string_view name) {
    for (int i = 0; i < kPropertyCount; ++i) {
        if (kPropertyNames[static_cast<std::size_t>(i)] == name)
            return static_cast<Property>(i + 1);
    }
    return std::nullopt;
}

// Reads a text property of any composer with these getters; `p` must not be a flag.
template <typename Composer>
decltype(auto) getText(const Composer& c, Property p) {
    switch (p) {
        case Property::SQLInputString:
            return c.SQLInputString();
        case Property::SQLParameters:
            return c.SQLParameters();
        case Property::SQLTransform:
            return c.SQLTransform();
        case Property::SQLUpdate:
            return c.SQLUpdate();
        case Property::SQLInsertInto:
            return c.SQLInsertInto();
        case Property::SQLDelete:
            return c.SQLDelete();
        case Property::SQLSelect:
            return c.SQLSelect();
        case Property::SQLFrom:
            return c.SQLFrom();
        case Property::SQLPreference:
            return c.SQLPreference();
        case Property::SQLWhere:
            return c.SQLWhere();
        case Property::SQLGroupBy:
            return c.SQLGroupBy();
        case Property::SQLHaving:
            return c.SQLHaving();
        case Property::SQLUnion:
            return c.SQLUnion();
        case Property::SQLOrderBy:
            return c.SQLOrderBy();
        case Property::SQLPivot:
            return c.SQLPivot();
        default:
            return c.SQLOutputString();
    }
}

// Writes a text property of any composer with these setters; `p` must not be a flag.
template <typename Composer, typename Text>
void setText(Composer& c, Property p, Text v) {
    switch (p) {
        case Property::SQLInputString:
            return c.SQLInputString(v);
        case Property::SQLParameters:
            return c.SQLParameters(v);
        case Property::SQLTransform:
            return c.SQLTransform(v);
        case Property::SQLUpdate:
            return c.SQLUpdate(v);
        case Property::SQLInsertInto:
            return c.SQLInsertInto(v);
        case Property::SQLDelete:
            return c.SQLDelete(v);
        case Property::SQLSelect:
            return c.SQLSelect(v);
        case Property::SQLFrom:
            return c.SQLFrom(v);
        case Property::SQLPreference:
            return c.SQLPreference(v);
        case Property::SQLWhere:
            return c.SQLWhere(v);
        case Property::SQLGroupBy:
            return c.SQLGroupBy(v);
        case Property::SQLHaving:
            return c.SQLHaving(v);
        case Property::SQLUnion:
            return c.SQLUnion(v);
        case Property::SQLOrderBy:
            return c.SQLOrderBy(v);
        case Property::SQLPivot:
            return c.SQLPivot(v);
        default:
            return c.SQLOutputString(v);
    }
}

// Reads a flag property of any composer with these getters; `p` must be one of the three flags.
template <typename Composer>
Flag getFlag(const Composer& c, Property p) {
    if (p == Property::SQLNoconsole) return c.SQLNoconsole();
    if (p == Property::SQLPlain) return c.SQLPlain();
    return c.SQLNoWait();
}

// Writes a flag property of any composer with these setters; `p` must be one of the three flags.
template <typename Composer>
void setFlag(Composer& c, Property p, Flag v) {
    if (p == Property::SQLNoconsole) return c.SQLNoconsole(v);
    if (p == Property::SQLPlain) return c.SQLPlain(v);
    return c.SQLNoWait(v);
}

}  // namespace tessary
