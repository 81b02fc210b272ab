#pragma once

#include <cstddef>

namespace tessary::support {

// What the replaced global operator new of a test or benchmark program has seen: blocks handed
// out since the start, bytes held now, and the most held since the last resetHeapPeak().
struct HeapCounters {
    std::size_t allocations = 0;
    std::size_t liveBytes = 0;
    std::size_t peakBytes = 0;
};

HeapCounters heapCounters();

// Starts a new peak measurement from the bytes held now.
void resetHeapPeak();

}  // namespace tessary::support
