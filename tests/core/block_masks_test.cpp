#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "isa/kernel.hpp"
#include "scan/keyword_match.hpp"
#include "support/kernel_tests.hpp"
#include "text/chars.hpp"

namespace tessary {
namespace {

// The letters a classification tests at each of the three places, bit n standing for 'A' + n.
using PlaceSets = std::array<std::uint32_t, 3>;
constexpr PlaceSets kKeywordPlaces{keywordLettersAt(0), keywordLettersAt(1), keywordLettersAt(2)};

// What the block classification must find, stated one byte at a time; with `pairs`, a word
// start's first two letters must also be one of them (unless the second is past the block).
BlockMasks expected(const std::array<char, kBlockSize>& block, const PlaceSets& places,
                    const LetterPairs* pairs = nullptr) {
    BlockMasks m;
    for (std::size_t k = 0; k < kBlockSize; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        const char c = block[k];
        if (c == '\'') m.single |= bit;
        if (c == '"') m.dbl |= bit;
        if (c == '[') m.bracket |= bit;
        if (c == ']') m.bracketClose |= bit;
        if (c == ';') m.semicolon |= bit;
        const auto tested = [&](std::size_t at, std::size_t letter) {
            if (at >= kBlockSize) return true;  // past the block: not known, passes
            const unsigned u = text::upper(block[at]) - 'A';
            return u < 26 && (places[letter] >> u & 1u) != 0;
        };
        const auto paired = [&] {
            if (pairs == nullptr || k + 1 >= kBlockSize) return true;
            const unsigned first = text::upper(block[k]) - 'A';
            const unsigned second = text::upper(block[k + 1]) - 'A';
            return first < 26 && second < 26 && ((*pairs)[first] >> second & 1u) != 0;
        };
        const bool afterName = k > 0 && text::isNameChar(block[k - 1]);
        if (tested(k, 0) && tested(k + 1, 1) && tested(k + 2, 2) && paired() && !afterName) {
            m.wordStarts |= bit;
        }
    }
    return m;
}

template <typename Classify>
void expectEveryByteAtEveryPlace(Classify classify, const PlaceSets& places = kKeywordPlaces,
                                 const LetterPairs* pairs = nullptr) {
    // Each byte value at every place of a block, among neighbours that make it a word start
    // when it is a keyword letter ("WHERE" written over it, the byte standing for its first,
    // second or third letter) and among spaces.
    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < kBlockSize; ++at) {
            for (std::size_t letter = 0; letter < 3; ++letter) {
                for (const std::string& filler :
                     {std::string(kBlockSize, ' '), std::string(kBlockSize, 'e')}) {
                    std::array<char, kBlockSize> block{};
                    for (std::size_t k = 0; k < kBlockSize; ++k) block[k] = filler[k];
                    const std::string word = "WHERE";
                    const std::size_t start = at >= letter ? at - letter : 0;
                    for (std::size_t k = 0; k < word.size() && start + k < kBlockSize; ++k) {
                        block[start + k] = word[k];
                    }
                    block[at] = static_cast<char>(value);
                    const BlockMasks got = classify(block.data());
                    const BlockMasks want = expected(block, places, pairs);
                    ASSERT_EQ(got.single, want.single) << value << " at " << at;
                    ASSERT_EQ(got.dbl, want.dbl) << value << " at " << at;
                    ASSERT_EQ(got.bracket, want.bracket) << value << " at " << at;
                    ASSERT_EQ(got.bracketClose, want.bracketClose) << value << " at " << at;
                    ASSERT_EQ(got.semicolon, want.semicolon) << value << " at " << at;
                    ASSERT_EQ(got.wordStarts, want.wordStarts)
                        << value << " at " << at << " as letter " << letter;
                }
            }
        }
    }
}

// The pairs' bits admit every pair of the keywords' first two letters and, with the groups of
// second letters the keyword table has now, no other.
TEST(BlockMasks, PairBitsAdmitTheKeywordPairsOnly) {
    const PairBits bits = pairBitsOf(KeywordLetters::kPairs);
    for (unsigned first = 0; first < 26; ++first) {
        for (unsigned second = 0; second < 26; ++second) {
            const bool pair = (KeywordLetters::kPairs[first] >> second & 1u) != 0;
            EXPECT_EQ((bits.first[first] & bits.second[second]) != 0, pair)
                << static_cast<char>('A' + first) << static_cast<char>('A' + second);
        }
    }
}

// The letters of one keyword, as a search for it past the kept starts tests them.
constexpr PlaceSets kWherePlaces{1u << ('W' - 'A'), 1u << ('H' - 'A'), 1u << ('E' - 'A')};
const OneKeyword kWhere = lettersOf(rowIndex(ClauseRow::Where));

// The AVX-512 kernel tests the keywords' first two letters as pairs too.
TESSARY_KERNEL_TEST(BlockMasks, ClassifiesEveryByte) {
    const LetterPairs* pairs =
        Kernel::kPath == ScanPath::Avx512 ? &KeywordLetters::kPairs : nullptr;
    expectEveryByteAtEveryPlace([](const char* p) { return Kernel::classify(p, KeywordLetters{}); },
                                kKeywordPlaces, pairs);
    expectEveryByteAtEveryPlace([](const char* p) { return Kernel::classify(p, kWhere); },
                                kWherePlaces);
}

}  // namespace
}  // namespace tessary
