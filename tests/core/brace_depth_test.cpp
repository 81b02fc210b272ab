#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "isa/kernel.hpp"
#include "shape/brace_blocks.hpp"
#include "support/kernel_tests.hpp"

namespace tessary {
namespace {

struct Braces {
    std::uint64_t opens = 0;
    std::uint64_t closes = 0;
};

// The brace where a depth open before the block falls to zero, walked one unit at a time.
std::uint64_t walkedEnd(const Braces& b, std::size_t depth) {
    for (unsigned k = 0; k < kBlockSize; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        if ((b.opens & bit) != 0) ++depth;
        if ((b.closes & bit) != 0 && --depth == 0) return bit;
    }
    return 0;
}

// Blocks of every density and mix, the orders a shaped command's braces come in (pairs in
// turn, with closing braces of pairs open before the block ahead of them, and nested runs), and
// blocks of braces of one kind.
std::vector<Braces> blocks() {
    std::vector<Braces> all;
    std::mt19937_64 random(18);
    for (const double density : {0.03, 0.1, 0.3, 0.6, 1.0}) {
        for (const double opening : {0.2, 0.5, 0.8}) {
            std::bernoulli_distribution brace(density), open(opening);
            for (int i = 0; i < 300; ++i) {
                Braces b;
                for (unsigned k = 0; k < kBlockSize; ++k) {
                    if (!brace(random)) continue;
                    (open(random) ? b.opens : b.closes) |= std::uint64_t{1} << k;
                }
                all.push_back(b);
            }
        }
    }
    for (unsigned gap = 1; gap < 8; ++gap) {
        for (unsigned leading = 0; leading < 4; ++leading) {
            for (const unsigned nested : {1u, 2u, 3u}) {
                Braces b;
                unsigned k = 0;
                for (unsigned n = 0; n < leading && k < kBlockSize; ++n, k += gap) {
                    b.closes |= std::uint64_t{1} << k;
                }
                for (unsigned n = 0; k < kBlockSize; ++n, k += gap) {
                    (n / nested % 2 == 0 ? b.opens : b.closes) |= std::uint64_t{1} << k;
                }
                all.push_back(b);
            }
        }
    }
    all.push_back({~std::uint64_t{0} >> 1, std::uint64_t{1} << 63});
    all.push_back({0, ~std::uint64_t{0}});
    all.push_back({0xAAAAAAAAAAAAAAAA, 0x5555555555555555});
    all.push_back({0x5555555555555555, 0xAAAAAAAAAAAAAAAA});
    return all;
}

// Every block at every depth from 1 to its number of closing braces, which is where the
// matching asks.
template <BlockKernel Kernel>
void expectTheWalkedEnd() {
    for (const Braces& b : blocks()) {
        const std::size_t closes = bitCount(b.closes);
        for (std::size_t depth = 1; depth <= closes; ++depth) {
            ASSERT_EQ(blocks::depthEnd<Kernel>(b.opens, b.closes, depth), walkedEnd(b, depth))
                << std::hex << b.opens << " " << b.closes << " " << std::dec << depth;
        }
    }
}

TESSARY_KERNEL_TEST(BraceDepth, FollowsTheWalk) {
    expectTheWalkedEnd<Kernel>();
}

}  // namespace
}  // namespace tessary
