#pragma once

#include <string_view>

#include "check.hpp"
#include "composer/properties.hpp"
#include "reference/plain_tessary.hpp"

namespace tessary::fuzz {

// The plain reference has the same member functions as the composer, so one switch reads both.
template <typename Composer>
std::string_view plainText(const Composer& c, Property p, std::string& select) {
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
            select = c.SQLSelect();
            return select;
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
            select = c.SQLOutputString();
            return select;
    }
}

// The optimised composer and the plain reference, given the same operations, read the same.
inline void requireAgreement(const clsTessary& c, const reference::PlainTessary& plain) {
    std::string mine;
    std::string theirs;
    for (int n = 1; n <= kPropertyCount; ++n) {
        const Property p = static_cast<Property>(n);
        if (isFlagProperty(p)) {
            const Flag expected = p == Property::SQLNoconsole ? plain.SQLNoconsole()
                                  : p == Property::SQLPlain   ? plain.SQLPlain()
                                                              : plain.SQLNoWait();
            require(getFlag(c, p) == expected, "agrees with the reference", propertyName(p));
        } else {
            requireEqual(plainText(c, p, mine), plainText(plain, p, theirs),
                         "agrees with the reference", propertyName(p));
        }
    }
    require(c.ShapeWrapped() == plain.ShapeWrapped(), "agrees with the reference", "ShapeWrapped");
    requireEqual(std::string_view(c.ShapeTail()), std::string_view(plain.ShapeTail()),
                 "agrees with the reference", "ShapeTail");
}

}  // namespace tessary::fuzz
