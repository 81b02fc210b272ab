#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tessary/tessary.hpp>
#include <utility>
#include <vector>

#include "reference/plain_tessary.hpp"

namespace tessary::testing {

// The expected non-empty text properties of a composer; every other text must be empty.
using Clauses = std::vector<std::pair<Property, std::string>>;
using Flags = std::vector<Property>;

// Checks every clause property (not the input or output text) against `expected`, and each
// flag against `flags` (properties listed there must be true, -1, and all others false).
template <typename Composer>
void expectClauses(const Composer& c, const Clauses& expected, const Flags& flags = {}) {
    for (const PropertyInfo& info : kProperties) {
        if (info.row == ClauseRow::None) continue;
        const Property p = info.property;
        if (isFlagProperty(p)) {
            bool on = false;
            for (Property f : flags) on = on || f == p;
            EXPECT_EQ(getFlag(c, p), on ? kTrue : kFalse) << info.name;
            continue;
        }
        std::string want;
        for (const auto& [q, text] : expected) {
            if (q == p) want = text;
        }
        EXPECT_EQ(getText(c, p), want) << info.name;
    }
}

// Runs `check` on a fresh composer of each kind, the library's and the plain reference, so that
// one table of cases proves both.
template <typename Check>
void onBothComposers(Check check) {
    {
        SCOPED_TRACE("composer: clsTessary");
        clsTessary c;
        check(c);
    }
    {
        SCOPED_TRACE("composer: reference::PlainTessary");
        reference::PlainTessary c;
        check(c);
    }
}

}  // namespace tessary::testing
