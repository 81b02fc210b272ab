#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tessary {

// The letters whose word starts a scan reports, either case, bit n standing for 'A' + n: a set
// fixed when compiling (the initials of all keywords), or one letter chosen at run time.
// Vector code tests a fixed set as a few ranges of consecutive letters.
struct LetterRun {
    int first = 0;
    int length = 0;
};

template <std::uint32_t Set>
struct LetterSet {
    static constexpr bool kFixed = true;
    static constexpr std::uint32_t mask = Set;
    static constexpr auto kRuns = [] {
        std::array<LetterRun, 13> runs{};
        std::size_t count = 0;
        for (int letter = 0; letter < 26; ++letter) {
            if ((Set >> letter & 1u) == 0) continue;
            int length = 1;
            while (letter + length < 26 && (Set >> (letter + length) & 1u) != 0) ++length;
            runs[count++] = {letter, length};
            letter += length;
        }
        return std::pair{runs, count};
    }();
};

struct OneLetter {
    static constexpr bool kFixed = false;
    std::uint32_t mask;

    int letter() const { return std::countr_zero(mask); }
};

}  // namespace tessary
