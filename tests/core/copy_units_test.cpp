#include "text/copy_units.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace tessary {
namespace {

// Every length on both sides of each size class (4, 8, 16, 32 and 64 bytes, then memcpy), at
// every offset of a destination with guard units around it: the copy writes exactly the units
// asked for and returns their end.
template <typename CodeUnit>
void copiesExactlyTheUnitsAskedFor() {
    constexpr std::size_t kLongest = 80;
    constexpr CodeUnit kGuard = CodeUnit(0x7E);
    std::vector<CodeUnit> source(kLongest + 8);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = CodeUnit(0x21 + i % 90);
    for (std::size_t n = 0; n <= kLongest; ++n) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            std::vector<CodeUnit> target(kLongest + 24, kGuard);
            const CodeUnit* from = source.data() + offset;
            CodeUnit* to = target.data() + 8 + offset;
            ASSERT_EQ(text::copyUnits(from, n, to), to + n) << n;
            for (std::size_t i = 0; i < target.size(); ++i) {
                const bool inside = i >= 8 + offset && i < 8 + offset + n;
                ASSERT_EQ(target[i], inside ? from[i - 8 - offset] : kGuard)
                    << "length " << n << ", offset " << offset << ", unit " << i;
            }
        }
    }
}

TEST(CopyUnits, CopiesExactlyTheUnitsAskedFor) {
    copiesExactlyTheUnitsAskedFor<char>();
    copiesExactlyTheUnitsAskedFor<char16_t>();
    copiesExactlyTheUnitsAskedFor<wchar_t>();
}

}  // namespace
}  // namespace tessary
