#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <tessary/tessary.hpp>

namespace tessary::testing {

// The expected non-empty text properties of a composer; every other text must be empty.
using Clauses = std::vector<std::pair<Property, std::string>>;
using Flags = std::vector<Property>;

inline std::string describe(Property p) {
    return std::string(propertyName(p));
}

// Checks every clause property (not the input or output text) against `expected`, and each
// flag against `flags` (properties listed there must be true, all others false).
inline void expectClauses(const clsTessary& c, const Clauses& expected, const Flags& flags = {}) {
    for (int n = 2; n <= 18; ++n) {
        const Property p = static_cast<Property>(n);
        if (isFlagProperty(p)) {
            bool on = false;
            for (Property f : flags) on = on || f == p;
            EXPECT_EQ(getFlag(c, p) != kFalse, on) << describe(p);
            continue;
        }
        std::string want;
        for (const auto& [q, text] : expected) {
            if (q == p) want = text;
        }
        EXPECT_EQ(getText(c, p), want) << describe(p);
    }
}

}  // namespace tessary::testing
