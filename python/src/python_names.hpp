#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tessary/properties.hpp>

namespace tessary::python {

struct PythonName {
    Property property;
    std::string_view attribute;
};

// The attribute by which Python code reads and writes each property, in interface order. This is
// the only list of them: the class's attributes, its repr and the type stubs come from it, and a
// property added to the table needs only its line here.
inline constexpr std::array kPythonNames{
    PythonName{Property::SQLInputString, "input"},
    PythonName{Property::SQLParameters, "parameters"},
    PythonName{Property::SQLTransform, "transform"},
    PythonName{Property::SQLUpdate, "update"},
    PythonName{Property::SQLInsertInto, "insert_into"},
    PythonName{Property::SQLDelete, "delete"},
    PythonName{Property::SQLSelect, "select"},
    PythonName{Property::SQLFrom, "from_"},
    PythonName{Property::SQLPreference, "preference"},
    PythonName{Property::SQLNoconsole, "noconsole"},
    PythonName{Property::SQLPlain, "plain"},
    PythonName{Property::SQLNoWait, "nowait"},
    PythonName{Property::SQLWhere, "where"},
    PythonName{Property::SQLGroupBy, "group_by"},
    PythonName{Property::SQLHaving, "having"},
    PythonName{Property::SQLUnion, "union"},
    PythonName{Property::SQLOrderBy, "order_by"},
    PythonName{Property::SQLPivot, "pivot"},
    PythonName{Property::SQLOutputString, "output"},
    PythonName{Property::SQLPrefix, "prefix"},
    PythonName{Property::SQLStructured, "structured"},
};

namespace detail {

constexpr bool onePerPropertyInOrder() {
    if (kPythonNames.size() != kProperties.size()) return false;
    for (std::size_t i = 0; i < kPythonNames.size(); ++i) {
        if (kPythonNames[i].property != kProperties[i].property) return false;
    }
    return true;
}

}  // namespace detail

static_assert(detail::onePerPropertyInOrder(),
              "every property of the property table has one Python name, in interface order");

constexpr std::string_view pythonName(Property p) {
    return kPythonNames[static_cast<std::size_t>(p) - 1].attribute;
}

}  // namespace tessary::python
