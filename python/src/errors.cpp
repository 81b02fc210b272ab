/*
 * Turns the C++ exception in flight into a Python error by running pybind11's registered
 * translators.
 */
#include "errors.hpp"

#include <pybind11/pybind11.h>

namespace tessary::python {

namespace py = pybind11;

void raiseCurrentException() {
    // The module's own translators go first, so they take precedence over the shared ones.
    if (py::detail::apply_exception_translators(
            py::detail::get_local_internals().registered_exception_translators)) {
        return;
    }
    if (py::detail::apply_exception_translators(
            py::detail::get_internals().registered_exception_translators)) {
        return;
    }
    PyErr_SetString(PyExc_SystemError, "an exception of the tessary module was not translated");
}

}  // namespace tessary::python
