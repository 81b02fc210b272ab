/*
 * Builds a Statement straight from a call of its class when the arguments have a common shape, and
 * hands other calls to pybind11's ordinary route. The class has to be created with the metaclass
 * made here, and its call slot is filled afterwards. From then on a call enters callStatement,
 * which has the arguments sorted and ends in makeStatement or callThroughInit. Both routes have to
 * give equal objects, so a change to the bound factory needs the same change in makeStatement.
 */
#include "construction.hpp"

#include <structmember.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "errors.hpp"

namespace tessary::python {

namespace {

struct Arguments {
    // Borrowed: the caller's argument array keeps the object alive during the call. None means
    // that no statement is assigned.
    PyObject* text = Py_None;
    bool structured = kStructuredByDefault;
};

// A keyword is a str; one that is not compact ASCII is left to the bound __init__.
bool isKeyword(PyObject* key, std::string_view name) {
    return PyUnicode_Check(key) && PyUnicode_IS_ASCII(key) &&
           static_cast<std::size_t>(PyUnicode_GET_LENGTH(key)) == name.size() &&
           std::memcmp(PyUnicode_DATA(key), name.data(), name.size()) == 0;
}

// The arguments of a call that makes the statement at once, or nothing for any other.
std::optional<Arguments> usualArguments(PyObject* const* args, Py_ssize_t positional,
                                        PyObject* keywords) {
    // The array holds the positional values first, then the keyword values in the order of their
    // names. For Statement("SELECT 1", structured=False) positional and named are both 1: args[0]
    // is the text and keyword 0 has its value in args[1 + 0].
    Arguments given;
    if (positional > 1) return std::nullopt;
    bool hasText = positional == 1;
    if (hasText) given.text = args[0];
    const Py_ssize_t named = keywords == nullptr ? 0 : PyTuple_GET_SIZE(keywords);
    for (Py_ssize_t i = 0; i < named; ++i) {
        PyObject* key = PyTuple_GET_ITEM(keywords, i);
        PyObject* value = args[positional + i];
        if (PyBool_Check(value) && isKeyword(key, kStructuredParameter)) {
            given.structured = value == Py_True;
        } else if (!hasText && isKeyword(key, kTextParameter)) {
            given.text = value;
            hasText = true;
        } else {
            // Reached by an unknown name, a second text, or a structured value that is not a bool,
            // such as 1. Nothing has been built yet, so __init__ starts afresh.
            return std::nullopt;
        }
    }
    return given;
}

// The call as the metaclass takes it otherwise: the arguments in a tuple and a dict.
PyObject* callThroughInit(PyObject* type, PyObject* const* args, Py_ssize_t positional,
                          PyObject* keywords) {
    const auto packed = py::reinterpret_steal<py::object>(PyTuple_New(positional));
    if (!packed) return nullptr;
    for (Py_ssize_t i = 0; i < positional; ++i) {
        // PyTuple_SET_ITEM steals a reference, so the borrowed argument needs one of its own
        // first. PyDict_SetItem below takes its own.
        Py_INCREF(args[i]);
        PyTuple_SET_ITEM(packed.ptr(), i, args[i]);
    }
    py::object named;
    if (keywords != nullptr) {
        named = py::reinterpret_steal<py::object>(PyDict_New());
        if (!named) return nullptr;
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(keywords); ++i) {
            if (PyDict_SetItem(named.ptr(), PyTuple_GET_ITEM(keywords, i), args[positional + i]) <
                0) {
                return nullptr;
            }
        }
    }
    // This slot is pybind11's own tp_call, copied into the metaclass, so the call does not come
    // back to callStatement.
    return Py_TYPE(type)->tp_call(type, packed.ptr(), named.ptr());
}

// Makes the statement as the bound factory does: the object owns it through its holder and is
// registered with pybind11, so that everything pybind11 does with the object later is the same.
PyObject* makeStatement(PyTypeObject* type, const Arguments& given) {
    py::detail::type_info* info = py::detail::get_type_info(type);
    if (info == nullptr) return nullptr;
    const auto noArguments = py::reinterpret_steal<py::object>(PyTuple_New(0));
    if (!noArguments) return nullptr;
    // Only allocates: __init__ does not run, and the value pointer stays null until it is set
    // below.
    auto object = py::reinterpret_steal<py::object>(type->tp_new(type, noArguments.ptr(), nullptr));
    if (!object) return nullptr;
    auto* instance = reinterpret_cast<py::detail::instance*>(object.ptr());
    py::detail::value_and_holder made = instance->get_value_and_holder(info);
    try {
        // The statement is filled before the object points to it, so a refused text leaves the
        // value pointer null and the unique_ptr frees the statement.
        auto statement = std::make_unique<Statement>(given.structured);
        if (given.text != Py_None) statement->set(Property::SQLInputString, given.text);
        made.value_ptr() = statement.get();
        py::detail::register_instance(instance, made.value_ptr(), info);
        made.set_instance_registered();
        using Holder = std::unique_ptr<Statement>;
        // The holder's storage is raw memory inside the instance, hence placement new. The move
        // leaves a single owner.
        new (std::addressof(made.holder<Holder>())) Holder(std::move(statement));
        made.set_holder_constructed();
    } catch (...) {
        // Nothing throws once the instance is registered.
        made.value_ptr() = nullptr;
        // Unwinding has already destroyed the statement. The unfinished object goes before the
        // Python error is set.
        object = py::object();
        raiseCurrentException();
        return nullptr;
    }
    return object.release().ptr();
}

PyObject* callStatement(PyObject* type, PyObject* const* args, std::size_t flags,
                        PyObject* keywords) {
    // The flags word may also carry an offset bit, which this macro masks out.
    const Py_ssize_t positional = PyVectorcall_NARGS(flags);
    const std::optional<Arguments> given = usualArguments(args, positional, keywords);
    if (!given) return callThroughInit(type, args, positional, keywords);
    return makeStatement(reinterpret_cast<PyTypeObject*>(type), *given);
}

}  // namespace

py::object makeStatementMetaclass() {
    auto* base = reinterpret_cast<PyObject*>(py::detail::get_internals().default_metaclass);
    // Tells the interpreter where a class made by this metaclass keeps its vectorcall pointer.
    PyMemberDef members[] = {
        {"__vectorcalloffset__", T_PYSSIZET,
         static_cast<Py_ssize_t>(offsetof(PyTypeObject, tp_vectorcall)), READONLY, nullptr},
        {nullptr, 0, 0, 0, nullptr}};
    PyType_Slot slots[] = {
        {Py_tp_call, reinterpret_cast<void*>(reinterpret_cast<PyTypeObject*>(base)->tp_call)},
        {Py_tp_members, members},
        {0, nullptr}};
    // The zero sizes make the metaclass inherit its base's object layout.
    PyType_Spec metaclassType{"tessary._tessary.StatementType", 0, 0,
                              Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_VECTORCALL, slots};
    const py::tuple bases = py::make_tuple(py::handle(base));
    auto metaclass =
        py::reinterpret_steal<py::object>(PyType_FromSpecWithBases(&metaclassType, bases.ptr()));
    if (!metaclass) throw py::error_already_set();
    return metaclass;
}

void addConstructorCall(py::class_<Statement>& statement) {
    reinterpret_cast<PyTypeObject*>(statement.ptr())->tp_vectorcall = &callStatement;
}

}  // namespace tessary::python
