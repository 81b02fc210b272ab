#include "counting_allocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global operator new and delete of the program that links it, so that the memory the
// composer holds can be measured exactly, independently of the C library's allocator. Each block
// carries its size in a header that keeps the alignment malloc gives.

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

struct Counters {
    std::atomic<std::size_t> allocations{0};
    std::atomic<std::size_t> live{0};
    std::atomic<std::size_t> peak{0};
};

// The one global object of this program: the allocator it replaces has no other place to live.
constinit Counters counters;

void* allocate(std::size_t size) noexcept {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) return nullptr;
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
    counters.live.fetch_sub(*static_cast<std::size_t*>(block));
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
