#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tessary::testing {

// Case n of a generated test runs on seed `firstSeed + n`. TESSARY_DIFF_SEED moves the first
// seed and TESSARY_DIFF_CASES the number of cases, so that a reported seed replays alone.
struct SeedRange {
    std::uint64_t firstSeed;
    std::uint64_t cases;
};

inline SeedRange seedRange(std::uint64_t defaultCases) {
    const char* seed = std::getenv("TESSARY_DIFF_SEED");
    const char* cases = std::getenv("TESSARY_DIFF_CASES");
    return {seed ? std::strtoull(seed, nullptr, 10) : 1,
            cases ? std::strtoull(cases, nullptr, 10) : defaultCases};
}

inline std::string replayHint(std::uint64_t seed) {
    return "replay: TESSARY_DIFF_SEED=" + std::to_string(seed) + " TESSARY_DIFF_CASES=1";
}

}  // namespace tessary::testing
