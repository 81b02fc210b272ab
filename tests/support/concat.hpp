#pragma once

#include <string>

namespace tessary::testing {

// The parts (strings, views, literals) one after the other, by appending: GCC 12 reports a false
// -Wrestrict for "literal" + std::string&& when optimising (its basic_string::insert path).
template <typename... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    (out += ... += parts);
    return out;
}

}  // namespace tessary::testing
