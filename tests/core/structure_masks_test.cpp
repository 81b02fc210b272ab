#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "isa/kernel.hpp"
#include "support/kernel_tests.hpp"
#include "text/chars.hpp"
#include "text/opaque.hpp"

namespace tessary {
namespace {

// A block and the unit after it, as the structure classification reads them.
using Bytes = std::array<char, kBlockSize + 1>;

struct Expected {
    StructureMasks x;
    CommentMarks c;
    DollarMarks d;
};

// What the structure classification must find, stated one unit at a time.
Expected expected(const Bytes& b) {
    Expected e;
    for (std::size_t k = 0; k < kBlockSize; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        const char c = b[k];
        const char next = b[k + 1];
        if (c == '-' && next == '-') e.x.lineOpens |= bit;
        if (c == '/' && next == '*') e.x.commentOpens |= bit;
        if (c == '*' && next == '/') e.c.closes |= bit;
        if (c == '$') e.x.dollar |= bit;
        if (c == '(') e.x.parenOpen |= bit;
        if (c == ')') e.x.parenClose |= bit;
        if (c == '\n') e.c.lineFeeds |= bit;
        if (!text::isNameChar(c)) e.d.notName |= bit;
        if (!text::isTagChar(c)) e.d.notTag |= bit;
        if (next >= '0' && next <= '9') e.d.digitNext |= bit;
    }
    return e;
}

template <BlockKernel Kernel>
void expectEveryPairAtEveryPlace() {
    // Each byte value, and each pair, at every place of a block, the last unit's pair made with
    // the unit after the block; among spaces and among the pairs' own units, which pair with
    // what is written next to them.
    std::vector<std::string> written;
    for (int value = 0; value < 256; ++value) written.emplace_back(1, static_cast<char>(value));
    for (const char* pair : {"--", "/*", "*/", "/*/", "*/*", "---"}) written.emplace_back(pair);
    for (const std::string& w : written) {
        for (std::size_t at = 0; at <= kBlockSize; ++at) {
            for (const char filler : {' ', '-', '*', '/'}) {
                Bytes b{};
                b.fill(filler);
                for (std::size_t k = 0; k < w.size() && at + k < b.size(); ++k) b[at + k] = w[k];
                const Expected want = expected(b);
                const StructureMasks x = Kernel::classifyStructure(b.data());
                const ParenMasks every = Kernel::classifyParens(b.data());
                const CommentMarks c = Kernel::classifyComments(b.data());
                const DollarMarks d = Kernel::classifyDollars(b.data());
                const auto where = [&] {
                    return "'" + w + "' at " + std::to_string(at) + " among '" + filler + "'";
                };
                ASSERT_EQ(x.lineOpens, want.x.lineOpens) << where();
                ASSERT_EQ(x.commentOpens, want.x.commentOpens) << where();
                ASSERT_EQ(x.dollar, want.x.dollar) << where();
                ASSERT_EQ(x.parenOpen, want.x.parenOpen) << where();
                ASSERT_EQ(x.parenClose, want.x.parenClose) << where();
                ASSERT_EQ(every.openers, want.x.lineOpens | want.x.commentOpens | want.x.dollar)
                    << where();
                ASSERT_EQ(every.parenOpen, want.x.parenOpen) << where();
                ASSERT_EQ(every.parenClose, want.x.parenClose) << where();
                ASSERT_EQ(c.closes, want.c.closes) << where();
                ASSERT_EQ(c.lineFeeds, want.c.lineFeeds) << where();
                ASSERT_EQ(d.notName, want.d.notName) << where();
                ASSERT_EQ(d.notTag, want.d.notTag) << where();
                ASSERT_EQ(d.digitNext, want.d.digitNext) << where();
            }
        }
    }
}

TESSARY_KERNEL_TEST(StructureMasks, ClassifiesEveryPair) {
    expectEveryPairAtEveryPlace<Kernel>();
}

}  // namespace
}  // namespace tessary
