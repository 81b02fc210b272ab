#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "operations.hpp"

namespace tessary::cli {

struct LineError {
    std::string message;
};

// Turns one JSON Lines line into the operations it asks for: a string is one SQLInputString
// assignment, an array holds [PropertyName, value] pairs. Only the shape of the line and the
// property names are checked here; value types are checked when the operations run.
std::variant<std::vector<Operation>, LineError> parseRequest(std::string_view line);

}  // namespace tessary::cli
