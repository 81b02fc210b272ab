#include "support/counting_allocator.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>

// The allocator that the memory figures of this program and of the benchmark come from: what it
// counts, what it leaves alone while paused, and that a window of counting stays right after blocks
// handed out while paused are released while counting, which takes the count below zero.

namespace tessary::testing {
namespace {

using support::heapCounters;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A block written to, so that it is really handed out.
char* block(std::size_t size) {
    auto* p = static_cast<char*>(::operator new(size));
    std::memset(p, 'x', size);
    return p;
}

TEST(CountingAllocator, CountsEachBlockAtLeastAtItsSizeAndGivesItBack) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{24}, std::size_t{300}, kMiB}) {
        const support::HeapCounters before = heapCounters();
        char* p = block(size);
        const support::HeapCounters held = heapCounters();
        EXPECT_EQ(held.allocations, before.allocations + 1) << size;
        EXPECT_GE(held.liveBytes - before.liveBytes, size) << size;
        // The C library rounds a block up by less than a page.
        EXPECT_LT(held.liveBytes - before.liveBytes, size + 4096) << size;
        ::operator delete(p);
        EXPECT_EQ(heapCounters().liveBytes, before.liveBytes) << size;
    }
}

TEST(CountingAllocator, CountsNothingWhilePaused) {
    const support::HeapCounters before = heapCounters();
    {
        const support::HeapCountingPaused paused;
        ::operator delete(block(kMiB));
    }
    const support::HeapCounters after = heapCounters();
    EXPECT_EQ(after.allocations, before.allocations);
    EXPECT_EQ(after.liveBytes, before.liveBytes);
}

TEST(CountingAllocator, MeasuresAPeakAcrossZeroAfterPausedBlocksAreReleasedWhileCounting) {
    // A paused block a little larger than all that is held, released while counting, leaves the
    // count just below zero, so that the block measured next takes it across.
    const auto held = static_cast<std::ptrdiff_t>(heapCounters().liveBytes);
    ASSERT_GE(held, 0) << "no block of this program was released uncounted before";
    char* paused = nullptr;
    {
        const support::HeapCountingPaused pause;
        paused = block(static_cast<std::size_t>(held) + 64 * 1024);
    }
    ::operator delete(paused);
    support::resetHeapPeak();
    const support::HeapCounters base = heapCounters();
    ASSERT_LT(static_cast<std::ptrdiff_t>(base.liveBytes), 0);
    char* p = block(kMiB);
    const std::size_t grown = heapCounters().peakBytes - base.liveBytes;
    ::operator delete(p);
    EXPECT_GE(grown, kMiB);
    EXPECT_LT(grown, kMiB + 4096);
    EXPECT_EQ(heapCounters().liveBytes, base.liveBytes);
}

}  // namespace
}  // namespace tessary::testing
