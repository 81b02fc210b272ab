#include "isa/copy_around_caches.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/kernel_tests.hpp"

namespace tessary {
namespace {

// Bytes that differ from their neighbours and from the guard, so that a byte written to the
// wrong place or not at all shows.
std::string pattern(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    return s;
}

constexpr char kGuard = '#';
constexpr std::size_t kRoom = 3 * kBlockSize;

// `size` bytes copied to every place of a block by `copy(to, from)`, which must write exactly
// them: the bytes around are guards that must stay.
template <typename Copy>
void expectExactCopies(std::size_t size, Copy&& copy) {
    const std::string from = pattern(size + kBlockSize, static_cast<unsigned>(size));
    for (std::size_t offset = 0; offset < kBlockSize; ++offset) {
        for (const std::size_t source : {std::size_t{0}, std::size_t{1}, std::size_t{33}}) {
            std::vector<char> buffer(size + 2 * kRoom, kGuard);
            char* const to = buffer.data() + kRoom + offset;
            copy(to, from.data() + source);
            const std::string where = "size " + std::to_string(size) + ", to at block offset " +
                                      std::to_string(offset) + ", from " + std::to_string(source);
            ASSERT_EQ(std::string_view(to, size), std::string_view(from).substr(source, size))
                << where;
            ASSERT_EQ(std::string(buffer.data(), to), std::string(kRoom + offset, kGuard)) << where;
            ASSERT_EQ(std::string(to + size, buffer.data() + buffer.size()),
                      std::string(buffer.size() - (kRoom + offset) - size, kGuard))
                << where;
        }
    }
}

// Sizes with no whole block, with one, and around several, at every alignment.
const std::vector<std::size_t> kSizes = {
    0, 1, 5, 63, 64, 65, 127, 128, 191, 200, 4 * kBlockSize + 17};

template <typename Kernel>
void expectStreamCopies() {
    for (const std::size_t size : kSizes) {
        expectExactCopies(size, [size](char* to, const char* from) {
            Kernel::streamCopy(to, from, size);
            Kernel::fence();
        });
    }
}

TESSARY_KERNEL_TEST(CopyAroundCaches, CopiesExactly) {
    expectStreamCopies<Kernel>();
}

// On the scan path of the run, in code units of both widths, and in two copies at once across
// the stretches the double copy reads in turn, each copy at its own alignment.
TEST(CopyAroundCaches, ThroughTheScanPathCopiesExactly) {
    for (const std::size_t size : kSizes) {
        expectExactCopies(size,
                          [size](char* to, const char* from) { copyAroundCaches(to, from, size); });
    }
    const std::u16string wide = u"SELECT \u00e9 FROM t WHERE x = 1 GROUP BY y ORDER BY z; ";
    std::u16string copied(wide.size(), u'#');
    copyAroundCaches(copied.data(), wide.data(), wide.size());
    EXPECT_EQ(copied, wide);

    for (const std::size_t size :
         {std::size_t{100}, kCopyStretch - 1, kCopyStretch + 1, 3 * kCopyStretch + 77}) {
        std::vector<char> also(size + 2 * kRoom, kGuard);
        for (const std::size_t alsoOffset : {std::size_t{0}, std::size_t{9}, std::size_t{40}}) {
            expectExactCopies(size, [&also, alsoOffset, size](char* to, const char* from) {
                std::fill(also.begin(), also.end(), kGuard);
                char* const alsoTo = also.data() + kRoom + alsoOffset;
                copyTwiceAroundCaches(to, alsoTo, from, size);
                ASSERT_EQ(std::string_view(alsoTo, size), std::string_view(to, size));
                ASSERT_EQ(std::count(also.begin(), also.end(), kGuard),
                          static_cast<std::ptrdiff_t>(also.size() - size));
            });
        }
    }
}

}  // namespace
}  // namespace tessary
