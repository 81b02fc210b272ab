#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessary::testing {

// Case n of a generated test runs on seed `firstSeed + n`. TESSARY_DIFF_SEED moves the first
// seed and TESSARY_DIFF_CASES the number of cases, so that a reported seed replays alone.
struct SeedRange {
    std::uint64_t firstSeed;
    std::uint64_t cases;
};

// A whole decimal number, all of the text; anything else is refused, because a run that quietly
// read "abc" or "0" as no cases at all would pass without testing anything.
inline std::uint64_t settingNumber(std::string_view name, std::string_view text,
                                   std::uint64_t smallest) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument(std::string(name) + "=\"" + std::string(text) +
                                    "\" is not a whole decimal number");
    }
    if (number < smallest) {
        throw std::invalid_argument(std::string(name) + "=" + std::string(text) +
                                    " is below the smallest allowed value, " +
                                    std::to_string(smallest));
    }
    return number;
}

// The range from the two settings, each unset (nullptr) or a number.
inline SeedRange seedRangeFrom(const char* seed, const char* cases, std::uint64_t defaultCases) {
    return {seed ? settingNumber("TESSARY_DIFF_SEED", seed, 0) : 1,
            cases ? settingNumber("TESSARY_DIFF_CASES", cases, 1) : defaultCases};
}

inline SeedRange seedRange(std::uint64_t defaultCases) {
    return seedRangeFrom(std::getenv("TESSARY_DIFF_SEED"), std::getenv("TESSARY_DIFF_CASES"),
                         defaultCases);
}

inline std::string replayHint(std::uint64_t seed) {
    return "replay: TESSARY_DIFF_SEED=" + std::to_string(seed) + " TESSARY_DIFF_CASES=1";
}

// After this many failing cases a generated test stops: the first few tell what broke.
inline constexpr int kReportedFailures = 5;

// Runs `runCase(seed)` for each seed of the range, which returns what went wrong (empty when
// the case passed); each failure is reported with the settings that replay it. Returns the
// range that ran.
template <typename Case>
SeedRange forEachSeed(std::uint64_t defaultCases, Case runCase) {
    const SeedRange range = seedRange(defaultCases);
    int failures = 0;
    for (std::uint64_t n = 0; n < range.cases && failures < kReportedFailures; ++n) {
        const std::uint64_t seed = range.firstSeed + n;
        if (const std::string failure = runCase(seed); !failure.empty()) {
            ++failures;
            ADD_FAILURE() << replayHint(seed) << "\n" << failure;
        }
    }
    return range;
}

}  // namespace tessary::testing
