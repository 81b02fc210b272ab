#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <tessary/tessary.hpp>
#include <vector>

namespace tessary::cli {

// One line per finding, "Finding: KIND (CLAUSE) at OFFSET, length LENGTH: "TEXT"", the text
// JSON-quoted so that every finding stays on one line whatever it holds.
void printFindings(std::ostream& out, const clsTessary& composer,
                   const std::vector<Finding>& findings);

// The findings as an array of {"kind", "clause", "in", "offset", "length", "text"} objects;
// "in" names the text that offset and length count bytes of.
nlohmann::ordered_json findingsJson(const clsTessary& composer,
                                    const std::vector<Finding>& findings);

}  // namespace tessary::cli
