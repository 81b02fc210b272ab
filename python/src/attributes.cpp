#include "attributes.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "errors.hpp"
#include "python_names.hpp"

namespace tessary::python {

namespace {

// A final pybind11 class has only the simple layout: the value pointer comes first, and it is
// null until __init__ has made the object.
Statement& statementOf(PyObject* self) {
    void* value = reinterpret_cast<py::detail::instance*>(self)->simple_value_holder[0];
    if (value == nullptr) throw py::type_error("the tessary.Statement is not initialised");
    return *static_cast<Statement*>(value);
}

template <std::size_t i>
PyObject* getAttribute(PyObject* self, void*) {
    try {
        return statementOf(self).get<kPythonNames[i].property>().release().ptr();
    } catch (...) {
        raiseCurrentException();
        return nullptr;
    }
}

template <std::size_t i>
int setAttribute(PyObject* self, PyObject* value, void*) {
    if (value == nullptr) {
        PyErr_Format(PyExc_AttributeError, "the %s property cannot be deleted",
                     propertyName(kPythonNames[i].property).data());
        return -1;
    }
    try {
        statementOf(self).set(kPythonNames[i].property, value);
        return 0;
    } catch (...) {
        raiseCurrentException();
        return -1;
    }
}

template <std::size_t... i>
constexpr std::array<PyGetSetDef, sizeof...(i)> makeAttributes(std::index_sequence<i...>) {
    return {PyGetSetDef{kPythonNames[i].attribute.data(), &getAttribute<i>, &setAttribute<i>,
                        propertyName(kPythonNames[i].property).data(), nullptr}...};
}

// Each name is a whole string literal of the tables, so its data() ends in a NUL.
constexpr std::array kAttributes = makeAttributes(std::make_index_sequence<kPythonNames.size()>{});

}  // namespace

void addPropertyAttributes(py::class_<Statement>& statement) {
    auto* type = reinterpret_cast<PyTypeObject*>(statement.ptr());
    for (const PyGetSetDef& attribute : kAttributes) {
        // The interpreter only reads the definition, which lives as long as the module.
        const auto descriptor = py::reinterpret_steal<py::object>(
            PyDescr_NewGetSet(type, const_cast<PyGetSetDef*>(&attribute)));
        if (!descriptor) throw py::error_already_set();
        statement.attr(attribute.name) = descriptor;
    }
}

}  // namespace tessary::python
