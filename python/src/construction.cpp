#include "construction.hpp"

#include <memory>
#include <optional>

#include "errors.hpp"

namespace tessary::python {

namespace {

struct Arguments {
    PyObject* text = Py_None;
    bool structured = kStructuredByDefault;
};

// The arguments of a call the slot makes the statement for itself, or nothing for any other.
std::optional<Arguments> usualArguments(PyObject* args, PyObject* kwargs) {
    Arguments given;
    const Py_ssize_t positional = PyTuple_GET_SIZE(args);
    if (positional > 1) return std::nullopt;
    bool hasText = positional == 1;
    if (hasText) given.text = PyTuple_GET_ITEM(args, 0);
    if (kwargs == nullptr) return given;
    Py_ssize_t at = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(kwargs, &at, &key, &value)) {
        if (!PyUnicode_Check(key)) return std::nullopt;
        if (PyBool_Check(value) &&
            PyUnicode_CompareWithASCIIString(key, kStructuredParameter) == 0) {
            given.structured = value == Py_True;
        } else if (!hasText && PyUnicode_CompareWithASCIIString(key, kTextParameter) == 0) {
            given.text = value;
            hasText = true;
        } else {
            return std::nullopt;
        }
    }
    return given;
}

// What the slot would have done: call the class's __init__.
int callBoundInit(PyObject* self, PyObject* args, PyObject* kwargs) {
    const auto init = py::reinterpret_steal<py::object>(PyObject_GetAttrString(self, "__init__"));
    if (!init) return -1;
    const auto result = py::reinterpret_steal<py::object>(PyObject_Call(init.ptr(), args, kwargs));
    return result ? 0 : -1;
}

// Makes the statement as the bound factory does: the object owns it through its holder and is
// registered with pybind11, so that everything pybind11 does with the object later is the same.
int initStatement(PyObject* self, PyObject* args, PyObject* kwargs) {
    const std::optional<Arguments> given = usualArguments(args, kwargs);
    auto* instance = reinterpret_cast<py::detail::instance*>(self);
    py::detail::type_info* type = py::detail::get_type_info(Py_TYPE(self));
    if (!given || type == nullptr) return callBoundInit(self, args, kwargs);
    py::detail::value_and_holder made = instance->get_value_and_holder(type);
    if (made.value_ptr() != nullptr) return callBoundInit(self, args, kwargs);
    try {
        auto statement = std::make_unique<Statement>(given->structured);
        if (given->text != Py_None) statement->set(Property::SQLInputString, given->text);
        made.value_ptr() = statement.get();
        type->init_instance(instance, &statement);
        return 0;
    } catch (...) {
        if (!made.holder_constructed()) made.value_ptr() = nullptr;
        raiseCurrentException();
        return -1;
    }
}

}  // namespace

void addConstructorSlot(py::class_<Statement>& statement) {
    reinterpret_cast<PyTypeObject*>(statement.ptr())->tp_init = &initStatement;
}

}  // namespace tessary::python
