#pragma once

#include <string>
#include <tessary/tessary.hpp>

#include "reference/plain_tessary.hpp"
#include "support/composer_state.hpp"

namespace tessary::testing {

// What the reference composer and ours make differently of `text`, split flat or structured:
// empty when they agree.
inline std::string differenceFromReference(const std::string& text, bool structured) {
    clsTessary ours;
    reference::PlainTessary plain;
    ours.SQLStructured(structured ? kTrue : kFalse);
    plain.SQLStructured(structured ? kTrue : kFalse);
    ours.SQLInputString(text);
    plain.SQLInputString(text);
    return difference(stateOf(plain), stateOf(ours));
}

}  // namespace tessary::testing
