#pragma once

#include <pybind11/pybind11.h>

#include "statement.hpp"

namespace tessary::python {

// The constructor's parameters: Statement(text=None, *, structured=True).
inline constexpr const char* kTextParameter = "text";
inline constexpr const char* kStructuredParameter = "structured";
inline constexpr bool kStructuredByDefault = true;

// Gives the class a constructor slot of its own for the usual calls: the text by position or by
// name and structured as True or False. Through pybind11, making a statement cost about as much
// as splitting an everyday one (the call goes from the slot to a lookup of __init__, to the
// overload dispatcher, which copies the keywords into a dict of its own, to the factory). Any
// other call is passed to the bound __init__, so its conversions and errors stay the only ones.
// Call it after the class's __init__ is defined: assigning __init__ would reset the slot.
void addConstructorSlot(py::class_<Statement>& statement);

}  // namespace tessary::python
