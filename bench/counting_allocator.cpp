/*
 * Replaces the global operator new and delete so that each block taken or returned through them is
 * counted. Every form of new ends in allocate or allocateAligned, which hand the block to counted,
 * and every form of delete ends in release. They all share the counters object, which heapCounters
 * copies out and resetHeapPeak rebases. Code that calls malloc directly bypasses the counts.
 */
#include "counting_allocator.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace tessary::bench {
namespace {

// The one global of the benchmark: the replaced operator new has nowhere else to count.
HeapCounters counters;

void* counted(void* block) {
    if (block != nullptr) {
        ++counters.allocations;
        // Adds the size malloc reports, not the size asked for: release gets only a pointer and
        // has to subtract the very same figure, or liveBytes would drift.
        counters.liveBytes += malloc_usable_size(block);
        if (counters.liveBytes > counters.peakBytes) counters.peakBytes = counters.liveBytes;
    }
    return block;
}

void release(void* block) noexcept {
    if (block == nullptr) return;
    // The size has to be read while the block is still allocated, so this comes before the free.
    counters.liveBytes -= malloc_usable_size(block);
    std::free(block);
}

void* allocate(std::size_t size) {
    // malloc(0) may return null, which operator new would take for exhaustion and turn into
    // bad_alloc, so a request for nothing takes one byte.
    return counted(std::malloc(size == 0 ? 1 : size));
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a whole multiple of the alignment, as aligned_alloc expects: 100 bytes at 64
    // give 163 / 64 * 64 = 128. Size 0 rounds to 0, and the next line then takes one full
    // alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    return counted(std::aligned_alloc(align, rounded == 0 ? align : rounded));
}

}  // namespace

HeapCounters heapCounters() {
    return counters;
}

void resetHeapPeak() {
    counters.peakBytes = counters.liveBytes;
}

}  // namespace tessary::bench

using tessary::bench::allocate;
using tessary::bench::allocateAligned;
using tessary::bench::release;

void* operator new(std::size_t size) {
    if (void* block = allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = allocateAligned(size, alignment)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
// Blocks from aligned_alloc go back through free like the others, so the aligned forms can share
// release.
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}
