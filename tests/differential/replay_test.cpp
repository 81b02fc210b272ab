/*
 * Checks how the texts of the two replay settings turn into a seed range: null stands for an unset
 * setting, and a bad text must throw instead of falling back to a default.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/seeds.hpp"

namespace tessary::testing {
namespace {

TEST(Replay, UnsetSettingsGiveTheDefaultRange) {
    const SeedRange range = seedRangeFrom(nullptr, nullptr, 300);
    EXPECT_EQ(range.firstSeed, 1u);
    EXPECT_EQ(range.cases, 300u);
}

TEST(Replay, NumbersMoveTheSeedAndSetTheCases) {
    const SeedRange range = seedRangeFrom("4711", "1", 300);
    EXPECT_EQ(range.firstSeed, 4711u);
    EXPECT_EQ(range.cases, 1u);
    // Seed 0 is valid although 0 cases are not, and the largest 64-bit count still fits; one more,
    // 18446744073709551616, is refused below.
    EXPECT_EQ(seedRangeFrom("0", "18446744073709551615", 3).cases, 18446744073709551615u);
}

// With 0 cases a generated test's loop would never run and the test would pass unchecked. Forms
// such as " 5", "-1" or "12x" are listed because strtoull alone would take them.
TEST(Replay, CasesThatWouldTestNothingAreRefused) {
    for (const char* cases :
         {"0", "", "abc", "12x", " 5", "5 ", "-1", "+3", "1e3", "18446744073709551616"}) {
        EXPECT_THROW(seedRangeFrom(nullptr, cases, 300), std::invalid_argument) << cases;
    }
    for (const char* seed : {"", "seed", "-4", "99999999999999999999"}) {
        EXPECT_THROW(seedRangeFrom(seed, nullptr, 300), std::invalid_argument) << seed;
    }
}

TEST(Replay, RefusalNamesTheSettingAndItsValue) {
    try {
        seedRangeFrom(nullptr, "0", 300);
        // Reached only when nothing was thrown; without it an accepted value would pass silently.
        ADD_FAILURE() << "0 cases accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TESSARY_DIFF_CASES=0 is below the smallest allowed value, 1");
    }
    try {
        seedRangeFrom(nullptr, "many", 300);
        ADD_FAILURE() << "a word accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TESSARY_DIFF_CASES=\"many\" is not a whole decimal number");
    }
}

}  // namespace
}  // namespace tessary::testing
