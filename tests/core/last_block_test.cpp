#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "isa/blocks.hpp"
#include "scan/keyword_match.hpp"
#include "support/kernel_tests.hpp"
#include "text/chars.hpp"

namespace tessary {
namespace {

// The block at `p` of a text that ends within it, classified as the walk's contract states it:
// the bytes past the text's end are spaces.
template <typename Kernel, typename Letters>
BlockMasks padded(std::string_view s, std::size_t p, const Letters& letters) {
    char block[kBlockSize];
    std::memset(block, ' ', sizeof block);
    std::memcpy(block, s.data() + p, s.size() - p);
    return Kernel::classify(block, letters);
}

// A word start at the block's first byte is the caller's to check against the byte before it,
// which a classification in place may have done already.
void expectSame(BlockMasks want, BlockMasks got, bool afterName, const std::string& where) {
    if (afterName) {
        want.wordStarts &= ~std::uint64_t{1};
        got.wordStarts &= ~std::uint64_t{1};
    }
    EXPECT_EQ(want.single, got.single) << where;
    EXPECT_EQ(want.dbl, got.dbl) << where;
    EXPECT_EQ(want.bracket, got.bracket) << where;
    EXPECT_EQ(want.bracketClose, got.bracketClose) << where;
    EXPECT_EQ(want.semicolon, got.semicolon) << where;
    EXPECT_EQ(want.braceOpen, got.braceOpen) << where;
    EXPECT_EQ(want.braceClose, got.braceClose) << where;
    EXPECT_EQ(want.wordStarts, got.wordStarts) << where;
}

// Texts dense with what the masks mark (keyword letters, quotes, brackets, braces, ";" and
// name characters), of every length from one block to three, each block that the text ends
// within read from every place in it: the masks must be those of the text padded with spaces,
// keyword words in the last bytes included.
template <typename Kernel>
void expectPaddedReading() {
    constexpr std::string_view kAlphabet = "SELECTFROMWHEREgroupbyorder _1;'\"[]{}\t";
    std::mt19937 rng(18);
    const OneKeyword where = lettersOf(rowIndex(ClauseRow::Where));
    for (std::size_t n = kBlockSize; n <= 3 * kBlockSize; ++n) {
        for (int round = 0; round < 4; ++round) {
            std::string s(n, ' ');
            for (char& c : s) c = kAlphabet[rng() % kAlphabet.size()];
            if (round == 0) s.replace(n - 5, 5, "WHERE");
            if (round == 1) s.replace(n - 3, 3, "SEL");
            for (std::size_t p = n - kBlockSize + 1; p < n; ++p) {
                const bool afterName = text::isNameChar(s[p - 1]);
                const std::string place =
                    "length " + std::to_string(n) + " at " + std::to_string(p) + ": " + s;
                expectSame(padded<Kernel>(s, p, KeywordLetters{}),
                           blocks::classifyAt<Kernel>(s, p, KeywordLetters{}), afterName, place);
                expectSame(padded<Kernel>(s, p, where), blocks::classifyAt<Kernel>(s, p, where),
                           afterName, place);
                expectSame(padded<Kernel>(s, p, BraceMarks{}),
                           blocks::classifyAt<Kernel>(s, p, BraceMarks{}), afterName, place);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

TESSARY_KERNEL_TEST(LastBlock, ReadsAsIfPaddedWithSpaces) {
    expectPaddedReading<Kernel>();
}

}  // namespace
}  // namespace tessary
