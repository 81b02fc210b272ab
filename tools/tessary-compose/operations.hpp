#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tessary/tessary.hpp>
#include <vector>

namespace tessary::cli {

// One property assignment; `value` has not been checked against the property's type yet, so
// that a wrong type fails this operation alone rather than the whole line.
struct Operation {
    Property property;
    nlohmann::json value;
};

// Assigns `statement` to SQLInputString; the message when the composer rejects it.
std::optional<std::string> assignStatement(clsTessary& composer, std::string_view statement);

// Runs every operation in order, also after a failure; the first failure's message.
std::optional<std::string> applyOperations(clsTessary& composer,
                                           const std::vector<Operation>& operations);

}  // namespace tessary::cli
