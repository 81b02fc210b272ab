#pragma once

namespace tessary::python {

// Sets the Python error for the C++ exception being handled, as pybind11 translates those of
// its own functions, so that a slot written by hand raises exactly what a bound function would.
// Call it only inside a catch block.
void raiseCurrentException();

}  // namespace tessary::python
