/*
 * Carries text between Python str objects and UTF-8 bytes. Utf8Text lends out the bytes of a str,
 * toStr decodes bytes back, and asciiStr fills a one-byte str by plain copy; these need the GIL
 * and turn a failed Python call into an exception. copyAscii and codePoints touch only the memory
 * they are given, so they can also run with the GIL released.
 */
#include "text.hpp"

#include <cstring>
#include <string>

namespace tessary::python {

Utf8Text::Utf8Text(py::handle value, std::string_view what) {
    if (!PyUnicode_Check(value.ptr())) {
        throw py::type_error(std::string(what) + " takes a str, not " +
                             std::string(py::str(py::type::handle_of(value).attr("__name__"))));
    }
    Py_ssize_t size = 0;
    if (const char* data = PyUnicode_AsUTF8AndSize(value.ptr(), &size)) {
        // The view points into the UTF-8 that the str itself caches, so the str must outlive it.
        view_ = std::string_view(data, static_cast<std::size_t>(size));
        return;
    }
    // The failed call left a Python error set, which must be gone before the encoder runs.
    PyErr_Clear();
    encoded_ = py::reinterpret_steal<py::object>(
        PyUnicode_AsEncodedString(value.ptr(), "utf-8", "surrogatepass"));
    if (!encoded_) throw py::error_already_set();
    view_ = std::string_view(PyBytes_AS_STRING(encoded_.ptr()),
                             static_cast<std::size_t>(PyBytes_GET_SIZE(encoded_.ptr())));
}

py::str toStr(std::string_view utf8) {
    PyObject* s =
        PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "surrogatepass");
    if (s == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

py::str asciiStr(std::string_view ascii) {
    PyObject* s = PyUnicode_New(static_cast<Py_ssize_t>(ascii.size()), 127);
    if (s == nullptr) throw py::error_already_set();
    std::memcpy(PyUnicode_1BYTE_DATA(s), ascii.data(), ascii.size());
    return py::reinterpret_steal<py::str>(s);
}

bool copyAscii(std::string_view utf8, unsigned char* out) {
    unsigned char seen = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // One byte from 0x80 up keeps the top bit set to the end: 0x41 | 0xC3 is 0xC3, so the
        // answer is false.
        seen |= byte;
        *out++ = byte;
    }
    return seen < 0x80;
}

std::size_t codePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace tessary::python
