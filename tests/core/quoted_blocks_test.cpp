#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "isa/blocks.hpp"
#include "support/kernel_tests.hpp"
#include "text/opaque.hpp"

namespace tessary {
namespace {

using Block = std::array<char, kBlockSize>;

BlockMasks quoteMasks(const Block& block) {
    BlockMasks m;
    for (std::size_t k = 0; k < kBlockSize; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        if (block[k] == '\'') m.single |= bit;
        if (block[k] == '"') m.dbl |= bit;
        if (block[k] == '[') m.bracket |= bit;
        if (block[k] == ']') m.bracketClose |= bit;
    }
    return m;
}

// The quoted text from byte `start` on, one byte at a time as the opaque-text rule reads it,
// and whether the block is one the parity alone may settle: no quote stands inside another
// kind's literal, and no "]" outside brackets.
struct Walked {
    std::uint64_t outside;
    char close;
    bool plain;
};

Walked walk(const Block& block, unsigned start) {
    Walked w{blocks::from(start), 0, true};
    for (unsigned k = start; k < kBlockSize; ++k) {
        const char c = block[k];
        const bool quote = c == '\'' || c == '"' || c == '[' || c == ']';
        if (w.close != 0) {
            w.outside &= ~(std::uint64_t{1} << k);
            if (c == w.close) {
                w.close = 0;
            } else if (quote) {
                w.plain = false;
            }
        } else if (const char closer = text::closerOf(c); closer != 0) {
            w.outside &= ~(std::uint64_t{1} << k);
            w.close = closer;
        } else if (c == ']') {
            w.plain = false;
        }
    }
    return w;
}

// Blocks of quotes of every kind among a few other bytes, at densities from a quote or two to
// nothing but quotes, each from every tenth start.
template <typename Kernel>
void expectQuotesTakenOut() {
    std::mt19937 rng(18);
    constexpr std::array<char, 6> kBytes{'\'', '"', '[', ']', 'a', ' '};
    std::size_t byParity = 0;
    std::size_t cases = 0;
    for (int round = 0; round < 20000; ++round) {
        const unsigned quoteChance = 1 + rng() % 100;
        Block block;
        for (char& c : block)
            c = rng() % 100 < quoteChance ? kBytes[rng() % 4] : kBytes[4 + rng() % 2];
        const BlockMasks m = quoteMasks(block);
        for (unsigned start = round % 10; start < kBlockSize; start += 10) {
            const Walked want = walk(block, start);
            const std::string where =
                std::string(block.data(), block.size()) + " from " + std::to_string(start);
            std::uint64_t outside = blocks::from(start);
            char close = 'x';
            const bool settled = blocks::takeOutByParity<Kernel>(m, outside, close);
            EXPECT_EQ(settled, want.plain) << where;
            if (settled) {
                EXPECT_EQ(outside, want.outside) << where;
                EXPECT_EQ(close, want.close) << where;
            } else {
                EXPECT_EQ(outside, blocks::from(start)) << where;
            }
            outside = blocks::from(start);
            EXPECT_EQ(blocks::takeOutQuoted<Kernel>(m, outside), want.close) << where;
            EXPECT_EQ(outside, want.outside) << where;
            byParity += settled ? 1 : 0;
            ++cases;
        }
    }
    // Both ways are taken often.
    EXPECT_GT(byParity, cases / 10);
    EXPECT_LT(byParity, cases - cases / 10);
}

TESSARY_KERNEL_TEST(QuotedBlocks, TakesOutQuotedText) {
    expectQuotesTakenOut<Kernel>();
}

}  // namespace
}  // namespace tessary
