/*
 * Exposes findings to Python as read-only value objects that can be compared, printed and pickled.
 * The constructor's argument order is also the order in which pickling hands the fields back, so
 * the two have to change together.
 */
#include "finding.hpp"

#include <pybind11/operators.h>

#include <utility>

namespace tessary::python {

std::string PyFinding::repr() const {
    // Python's own repr quotes and escapes the strings and shows a missing clause as None, so the
    // result reads like the constructor call: tessary.Finding(kind='dropped text', clause=None,
    // offset=0, length=1, text='x', in_input=True).
    return "tessary.Finding(kind=" + std::string(py::repr(kind)) +
           ", clause=" + std::string(py::repr(clause)) + ", offset=" + std::to_string(offset) +
           ", length=" + std::to_string(length) + ", text=" + std::string(py::repr(text)) +
           ", in_input=" + (inInput ? "True" : "False") + ")";
}

bool PyFinding::operator==(const PyFinding& other) const {
    // The Python members are compared with Python's ==, by value rather than identity, so equal
    // strings held in different objects match.
    return kind.equal(other.kind) && clause.equal(other.clause) && offset == other.offset &&
           length == other.length && text.equal(other.text) && inInput == other.inInput;
}

void bindFinding(py::module_& m) {
    const auto make = [](py::str kind, py::object clause, std::size_t offset, std::size_t length,
                         py::str text, bool inInput) {
        return PyFinding{std::move(kind), std::move(clause), offset,
                         length,          std::move(text),   inInput};
    };
    py::class_<PyFinding>(m, "Finding",
                          "What a split lost or cut, or a clause text that does not balance.")
        .def(py::init(make), py::arg("kind"), py::arg("clause"), py::arg("offset"),
             py::arg("length"), py::arg("text"), py::arg("in_input"))
        .def_readonly("kind", &PyFinding::kind)
        .def_readonly("clause", &PyFinding::clause)
        .def_readonly("offset", &PyFinding::offset)
        .def_readonly("length", &PyFinding::length)
        .def_readonly("text", &PyFinding::text)
        .def_readonly("in_input", &PyFinding::inInput)
        .def("__repr__", &PyFinding::repr)
        .def(py::self == py::self)
        .def("__reduce__", [](py::handle self) {
            // Unpickling calls the type with this inner tuple, so its six values follow the
            // positional order of the constructor above.
            const auto& f = self.cast<const PyFinding&>();
            return py::make_tuple(
                py::type::handle_of(self),
                py::make_tuple(f.kind, f.clause, f.offset, f.length, f.text, f.inInput));
        });
}

}  // namespace tessary::python
