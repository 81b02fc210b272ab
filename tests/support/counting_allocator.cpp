#include "counting_allocator.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global operator new and delete of the program that links it, so that the memory the
// composer holds can be measured. A block is counted at the size the C library's allocator gives
// it (glibc's malloc_usable_size), which release can ask again: blocks carry no header, so a block
// handed out while counting is paused is exactly what malloc gave, and release never needs to
// know whether a block was counted.

namespace {

struct Counters {
    std::atomic<std::size_t> allocations{0};
    // Kept modulo 2^64: a block handed out while paused and released while counting takes its
    // size off without having added it, so only differences between readings mean anything.
    std::atomic<std::size_t> live{0};
    std::atomic<std::size_t> peak{0};
    std::atomic<int> pauses{0};
};

// The one global object of this program: the allocator it replaces has no other place to live.
constinit Counters counters;

bool counting() noexcept {
    return counters.pauses.load(std::memory_order_relaxed) == 0;
}

// A block handed out while counting. Out of line, so that the paused path stays a call of malloc.
[[gnu::noinline]] void* countedAllocation(std::size_t size) noexcept {
    void* block = std::malloc(size);
    if (block == nullptr) return nullptr;
    const std::size_t usable = malloc_usable_size(block);
    counters.allocations.fetch_add(1);
    const std::size_t now = counters.live.fetch_add(usable) + usable;
    std::size_t peak = counters.peak.load();
    // Compared as a difference, which stays right when the count has wrapped.
    while (static_cast<std::ptrdiff_t>(now - peak) > 0 &&
           !counters.peak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

// While paused, a call of malloc and nothing more.
void* allocate(std::size_t size) noexcept {
    if (!counting()) [[likely]]
        return std::malloc(size);
    return countedAllocation(size);
}

[[noreturn, gnu::cold, gnu::noinline]] void outOfMemory() {
    throw std::bad_alloc();
}

void* allocateOrThrow(std::size_t size) {
    void* p = allocate(size);
    if (p == nullptr) [[unlikely]]
        outOfMemory();
    return p;
}

// While paused, a call of free and nothing more.
void release(void* p) noexcept {
    if (counting() && p != nullptr) [[unlikely]]
        counters.live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

namespace tessary::support {

HeapCounters heapCounters() {
    return {counters.allocations.load(), counters.live.load(), counters.peak.load()};
}

void resetHeapPeak() {
    counters.peak.store(counters.live.load());
}

HeapCountingPaused::HeapCountingPaused() {
    counters.pauses.fetch_add(1);
}

HeapCountingPaused::~HeapCountingPaused() {
    counters.pauses.fetch_sub(1);
}

}  // namespace tessary::support

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
