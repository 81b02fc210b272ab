#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "isa/kernel.hpp"
#include "isa/structured_blocks.hpp"
#include "support/kernel_tests.hpp"

namespace tessary {
namespace {

struct Parens {
    std::uint64_t opens = 0;
    std::uint64_t closes = 0;
};

// The depth walked one unit at a time: bit k is set when the depth after unit k is 0.
struct Walked {
    std::uint64_t atZero = 0;
    std::size_t depth = 0;
};

Walked walk(const Parens& p, std::size_t before) {
    Walked w;
    w.depth = before;
    for (unsigned k = 0; k < kBlockSize; ++k) {
        if ((p.opens >> k & 1u) != 0) {
            ++w.depth;
        } else if ((p.closes >> k & 1u) != 0 && w.depth > 0) {
            --w.depth;
        }
        if (w.depth == 0) w.atZero |= std::uint64_t{1} << k;
    }
    return w;
}

// Blocks of every density, from a lone parenthesis to a block of nothing else, with as many
// of each kind or mostly one, in any order, and the regular orders the shortcuts read.
std::vector<Parens> blocks() {
    std::vector<Parens> all;
    std::mt19937_64 random(18);
    for (const double density : {0.02, 0.1, 0.3, 0.6, 1.0}) {
        for (const double opening : {0.1, 0.5, 0.9}) {
            std::bernoulli_distribution paren(density), open(opening);
            for (int i = 0; i < 400; ++i) {
                Parens p;
                for (unsigned k = 0; k < kBlockSize; ++k) {
                    if (!paren(random)) continue;
                    (open(random) ? p.opens : p.closes) |= std::uint64_t{1} << k;
                }
                all.push_back(p);
            }
        }
    }
    for (unsigned gap = 1; gap < 8; ++gap) {
        Parens alternating, closingFirst;
        for (unsigned k = 0, n = 0; k < kBlockSize; k += gap, ++n) {
            (n % 2 == 0 ? alternating.opens : alternating.closes) |= std::uint64_t{1} << k;
            (n % 2 == 0 ? closingFirst.closes : closingFirst.opens) |= std::uint64_t{1} << k;
        }
        all.push_back(alternating);
        all.push_back(closingFirst);
    }
    all.push_back({~std::uint64_t{0}, 0});
    all.push_back({0, ~std::uint64_t{0}});
    all.push_back({});
    return all;
}

constexpr std::size_t kOpenBefore[] = {0, 1, 2, 3, 7, 31, 63, 64, 65, 200, std::size_t{1} << 40};

// Every block at every depth before it: the units at depth 0 and the depth after the block,
// and the depth after it alone, as a block without candidates carries it on.
template <BlockKernel Kernel>
void expectTheWalkedDepth() {
    for (const Parens& p : blocks()) {
        const std::uint64_t units = ~(p.opens | p.closes);
        for (const std::size_t before : kOpenBefore) {
            const Walked want = walk(p, before);
            for (const bool inTurnFirst : {false, true}) {
                std::size_t depth = before;
                const std::uint64_t zero =
                    blocks::atDepthZero<Kernel>(p.opens, p.closes, depth, inTurnFirst);
                ASSERT_EQ(zero & units, want.atZero & units)
                    << std::hex << p.opens << " " << p.closes << " " << std::dec << before;
                ASSERT_EQ(depth, want.depth) << std::hex << p.opens << " " << p.closes << " "
                                             << std::dec << before << " " << inTurnFirst;
            }
            ASSERT_EQ(blocks::depthAfter<Kernel>(p.opens, p.closes, before), want.depth)
                << std::hex << p.opens << " " << p.closes << " " << std::dec << before;
        }
    }
}

TESSARY_KERNEL_TEST(ParenDepth, FollowsTheWalk) {
    expectTheWalkedDepth<Kernel>();
}

}  // namespace
}  // namespace tessary
