#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <tessary/tessary.hpp>

namespace tessary::cli {

// "Name: value" for each non-empty clause property in interface order, then the output string.
void printPlain(std::ostream& out, const clsTessary& composer);

// The 19 properties in interface order, flags as booleans.
nlohmann::ordered_json toJson(const clsTessary& composer);

}  // namespace tessary::cli
