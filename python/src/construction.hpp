#pragma once

#include <pybind11/pybind11.h>

#include "statement.hpp"

namespace tessary::python {

// The constructor's parameters: Statement(text=None, *, structured=True).
inline constexpr const char* kTextParameter = "text";
inline constexpr const char* kStructuredParameter = "structured";
inline constexpr bool kStructuredByDefault = true;

// Through pybind11 alone, making a statement costs more than splitting an everyday one:
// the call's arguments are packed into a tuple and a dict, pybind11's metaclass calls the type,
// which makes the object and looks up __init__, whose overload dispatcher copies the keywords
// into a dict of its own and calls the factory. The class is therefore called by the vectorcall
// protocol, which its metaclass, pybind11's with only that added, offers: the usual calls (the
// text by position or by name, structured as True or False) make the statement at once, and
// any other goes to the bound __init__ as before, so its conversions and errors stay the only
// ones.
py::object makeStatementMetaclass();
void addConstructorCall(py::class_<Statement>& statement);

}  // namespace tessary::python
