#pragma once

#include <cstddef>

namespace tessary::support {

// What the replaced global operator new of a test or benchmark program has seen while counting:
// blocks handed out, bytes held now, and the most held since the last resetHeapPeak(). Bytes are
// those the C library's allocator gives each block (at least the size asked for), and only
// differences between readings taken while counting mean something: a block handed out while
// paused and released while counting takes its size off the count (modulo 2^64).
struct HeapCounters {
    std::size_t allocations = 0;
    std::size_t liveBytes = 0;
    std::size_t peakBytes = 0;
};

HeapCounters heapCounters();

// Starts a new peak measurement from the bytes held now.
void resetHeapPeak();

// While one lives, blocks are handed out uncounted and their release costs no count either, so
// that timed runs pay what the C library's allocator costs and nothing more: counting takes
// atomic updates, which would otherwise make every allocation of the code under test dearer.
class HeapCountingPaused {
  public:
    HeapCountingPaused();
    ~HeapCountingPaused();
    HeapCountingPaused(const HeapCountingPaused&) = delete;
    HeapCountingPaused& operator=(const HeapCountingPaused&) = delete;
};

}  // namespace tessary::support
