#pragma once

#include <pybind11/pybind11.h>

#include "statement.hpp"

namespace tessary::python {

// Gives the class one attribute per property, named as python_names.hpp says. They are plain
// descriptors of the interpreter, not pybind11 functions: reading every property is most of
// what a script does with a statement, and a descriptor costs a fraction of a bound call.
// The class must be final, so that every instance has pybind11's simple layout.
void addPropertyAttributes(py::class_<Statement>& statement);

}  // namespace tessary::python
