#pragma once

#include <istream>
#include <optional>
#include <string>
#include <variant>

namespace tessary::cli {

struct InputError {
    std::string message;
};

// The statement to take apart: the argument when there is one, else all of `in`, else (when
// `in` is a terminal nobody is typing into) the built-in sample. Text that is not valid UTF-8 is
// refused.
std::variant<std::string, InputError> readStatement(const std::optional<std::string>& argument,
                                                    std::istream& in, bool inIsTerminal);

}  // namespace tessary::cli
