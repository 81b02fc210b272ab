#include "counting_allocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global operator new and delete of the program that links it, so that the memory the
// composer holds can be measured exactly, independently of the C library's allocator. Each block
// carries its size in a header that keeps the alignment malloc gives.

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);
// The size a block handed out while counting is paused carries instead of its own.
constexpr std::size_t kUncounted = ~std::size_t{0};

struct Counters {
    std::atomic<std::size_t> allocations{0};
    std::atomic<std::size_t> live{0};
    std::atomic<std::size_t> peak{0};
    std::atomic<int> pauses{0};
};

// The one global object of this program: the allocator it replaces has no other place to live.
constinit Counters counters;

void* allocate(std::size_t size) noexcept {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) return nullptr;
    if (counters.pauses.load(std::memory_order_relaxed) != 0) {
        *static_cast<std::size_t*>(block) = kUncounted;
        return static_cast<char*>(block) + kHeader;
    }
    *static_cast<std::size_t*>(block) = size;
    counters.allocations.fetch_add(1);
    const std::size_t now = counters.live.fetch_add(size) + size;
    std::size_t peak = counters.peak.load();
    while (now > peak && !counters.peak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void* allocateOrThrow(std::size_t size) {
    void* p = allocate(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - kHeader;
    const std::size_t size = *static_cast<std::size_t*>(block);
    if (size != kUncounted) counters.live.fetch_sub(size);
    std::free(block);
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
