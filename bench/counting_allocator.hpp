#pragma once

#include <cstddef>

namespace tessary::bench {

// What the replaced global allocator has seen since the program started. Live and peak bytes
// count usable block sizes, so they are a little above what was asked for.
struct HeapCounters {
    std::size_t allocations = 0;
    std::size_t liveBytes = 0;
    std::size_t peakBytes = 0;
};

HeapCounters heapCounters();

// Starts a new peak measurement from the bytes live now.
void resetHeapPeak();

}  // namespace tessary::bench
