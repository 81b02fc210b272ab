#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string_view>

namespace tessary::python {

namespace py = pybind11;

// The UTF-8 form of a str, valid while this object lives. A str holding lone surrogates has no
// strict UTF-8 form; it is encoded with "surrogatepass", which toStr undoes, so every str comes
// back exactly as it went in.
class Utf8Text {
  public:
    // Throws py::type_error, naming `what`, when `value` is not a str.
    Utf8Text(py::handle value, std::string_view what);

    std::string_view view() const { return view_; }

  private:
    py::object encoded_;
    std::string_view view_;
};

py::str toStr(std::string_view utf8);

// The str of `ascii`, which holds no byte from 0x80 up: a copy, which the decoder would make too
// after a look at every byte.
py::str asciiStr(std::string_view ascii);

// Copies `utf8` to `out` and says whether it is all ASCII; `out` holds utf8.size() bytes.
bool copyAscii(std::string_view utf8, unsigned char* out);

// How many code points the UTF-8 bytes hold: every byte but a continuation byte starts one.
std::size_t codePoints(std::string_view utf8);

}  // namespace tessary::python
