#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tessary {

// The word starts a scan reports are those whose first three letters, either case, could begin
// a keyword it looks for; every keyword's first word is longer than three letters, so this
// never drops one. Letter sets have bit n standing for 'A' + n. The plain walk tests the first
// letter only; the vector walks test all three, which turns away most words before the keyword
// table is consulted.
inline constexpr int kTestedLetters = 3;

// A set of letters as ranges of consecutive letters, one vector test each.
struct LetterRun {
    int first = 0;
    int length = 0;
};
struct LetterRuns {
    std::array<LetterRun, 13> runs{};
    std::size_t count = 0;
};

constexpr LetterRuns runsOf(std::uint32_t set) {
    LetterRuns r;
    for (int letter = 0; letter < 26; ++letter) {
        if ((set >> letter & 1u) == 0) continue;
        int length = 1;
        while (letter + length < 26 && (set >> (letter + length) & 1u) != 0) ++length;
        r.runs[r.count++] = {letter, length};
        letter += length;
    }
    return r;
}

// Letters by letter: entry n is a set of letters that may follow 'A' + n.
using LetterPairs = std::array<std::uint32_t, 26>;

// Sets fixed when compiling: the letters that stand first, second and third in some keyword,
// and which second letters stand after each first one, for a kernel that can test pairs.
template <std::uint32_t First, std::uint32_t Second, std::uint32_t Third, LetterPairs Pairs>
struct LetterSet {
    static constexpr bool kFixed = true;
    static constexpr std::uint32_t mask = First;
    static constexpr std::array<std::uint32_t, kTestedLetters> kSets{First, Second, Third};
    static constexpr std::array<LetterRuns, kTestedLetters> kRuns{runsOf(First), runsOf(Second),
                                                                  runsOf(Third)};
    static constexpr LetterPairs kPairs = Pairs;
};

// The pairs of first and second letters as two tables of eight bits: the second letters that
// follow the same first letters share a bit (the groups past the eighth share the last one,
// which lets more pairs pass but none fail), `second[n]` is the bit of 'A' + n and `first[n]`
// the bits of the letters that may follow 'A' + n, so a pair may begin a word the scan looks
// for when the two share a bit.
struct PairBits {
    std::array<std::uint8_t, 26> first{};
    std::array<std::uint8_t, 26> second{};
};

constexpr PairBits pairBitsOf(const LetterPairs& pairs) {
    PairBits bits;
    std::array<std::uint32_t, 8> groups{};
    std::size_t count = 0;
    for (unsigned letter = 0; letter < 26; ++letter) {
        // The first letters this one may follow.
        std::uint32_t after = 0;
        for (unsigned first = 0; first < 26; ++first) {
            if ((pairs[first] >> letter & 1u) != 0) after |= 1u << first;
        }
        if (after == 0) continue;
        std::size_t g = 0;
        while (g < count && groups[g] != after) ++g;
        if (g == count) {
            if (count < groups.size()) {
                groups[count++] = after;
            } else {
                g = groups.size() - 1;
            }
        }
        bits.second[letter] = static_cast<std::uint8_t>(1u << g);
        for (unsigned first = 0; first < 26; ++first) {
            if ((after >> first & 1u) != 0) {
                bits.first[first] = static_cast<std::uint8_t>(bits.first[first] | 1u << g);
            }
        }
    }
    return bits;
}

// The first three letters of one keyword, chosen at run time; no letters at all when `mask` is
// 0, for a walk that looks for terminators only.
struct OneKeyword {
    static constexpr bool kFixed = false;
    std::uint32_t mask = 0;
    std::array<char, kTestedLetters> lower{};
};

// The letter tests of the bytes of one vector, bit k standing for byte k: the bytes that may
// stand first, second and third in a word the scan looks for, and those that are no name
// character.
struct LetterMasks {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint64_t third = 0;
    std::uint64_t notName = 0;
};

}  // namespace tessary
