#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <tessary/properties.hpp>

#include "composable_text.hpp"

namespace tessary::fuzz {

// One property assignment decoded from the fuzzer's bytes.
struct Operation {
    Property property = Property::SQLInputString;
    std::string text;
    Flag flag = kFalse;
    // Whether `text` went through the step that makes clause texts composable.
    bool composable = false;
};

inline constexpr std::size_t kLongestText = 512;

// Statements and the output are taken as they come; a clause text is made composable more
// often than not, so that the read-back invariant is checked on most inputs.
inline Operation nextOperation(FuzzedDataProvider& in) {
    Operation op;
    op.property = static_cast<Property>(in.ConsumeIntegralInRange<int>(1, kPropertyCount));
    if (isFlagProperty(op.property)) {
        op.flag = in.ConsumeIntegral<Flag>();
        return op;
    }
    const bool wholeStatement =
        op.property == Property::SQLInputString || op.property == Property::SQLOutputString;
    const int quoting =
        wholeStatement ? kQuotingCount : in.ConsumeIntegralInRange(0, kQuotingCount);
    op.text = in.ConsumeRandomLengthString(kLongestText);
    if (quoting < kQuotingCount) {
        op.text = composableFrom(op.text, static_cast<Quoting>(quoting));
        op.composable = true;
    }
    return op;
}

}  // namespace tessary::fuzz
