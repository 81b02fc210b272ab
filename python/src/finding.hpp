#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

namespace tessary::python {

namespace py = pybind11;

// tessary.Finding: a finding of the split with its place in code points of a str, so that
// `text[offset:offset + length]` of the text it counts in is its `text`.
struct PyFinding {
    py::str kind;
    py::object clause;  // the property's interface name, or None
    std::size_t offset = 0;
    std::size_t length = 0;
    py::str text;
    bool inInput = true;

    std::string repr() const;
    bool operator==(const PyFinding& other) const;
};

void bindFinding(py::module_& m);

}  // namespace tessary::python
