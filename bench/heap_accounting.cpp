/*
 * Routes the global operators new and delete through malloc and free and keeps process-wide
 * counters on the way. The single, array, nothrow and sized forms defined here all end in the same
 * pair of functions, so they must stay together: a block from one half has to be released by the
 * other. Memory taken from malloc directly is not seen.
 */
#include "heap_accounting.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// These have constant initial values, so they are ready before any dynamic initialisation that may
// already allocate.
std::atomic<std::uint64_t> g_allocationCount{0};
std::atomic<bool> g_trackingBytes{false};
std::atomic<std::int64_t> g_liveBytes{0};
std::atomic<std::int64_t> g_peakBytes{0};

// The benchmarks run on one thread: a load and a store, not a locked read-modify-write.
template <typename Number>
void Add(std::atomic<Number>& counter, Number amount) {
    counter.store(counter.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}

void* CountedAllocate(std::size_t size) noexcept {
    // malloc may answer a request for zero bytes with null, which would look like a failure,
    // whereas operator new must return a real pointer.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        return nullptr;
    }
    // Counted only after success, so failed requests leave no trace.
    Add(g_allocationCount, std::uint64_t{1});
    if (g_trackingBytes.load(std::memory_order_relaxed)) {
        // What malloc really hands out, so that the peak is honest.
        Add(g_liveBytes, static_cast<std::int64_t>(malloc_usable_size(block)));
        if (g_liveBytes.load(std::memory_order_relaxed) >
            g_peakBytes.load(std::memory_order_relaxed)) {
            g_peakBytes.store(g_liveBytes.load(std::memory_order_relaxed),
                              std::memory_order_relaxed);
        }
    }
    return block;
}

void CountedFree(void* block) noexcept {
    // The size has to be read before free, while the block still exists. A block allocated before
    // the counting began is subtracted too, so the live total can drop below zero, and that is why
    // it is signed.
    if (block != nullptr && g_trackingBytes.load(std::memory_order_relaxed)) {
        Add(g_liveBytes, -static_cast<std::int64_t>(malloc_usable_size(block)));
    }
    std::free(block);
}

void* CountedAllocateOrThrow(std::size_t size) {
    void* block = CountedAllocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

namespace qarvel_bench {

std::uint64_t AllocationCount() {
    return g_allocationCount.load(std::memory_order_relaxed);
}

void StartCountingBytes() {
    // Both totals are cleared before tracking is switched on, so a second measurement does not
    // start from the first one's figures.
    g_liveBytes.store(0, std::memory_order_relaxed);
    g_peakBytes.store(0, std::memory_order_relaxed);
    g_trackingBytes.store(true, std::memory_order_relaxed);
}

HeapUse StopCountingBytes() {
    g_trackingBytes.store(false, std::memory_order_relaxed);
    HeapUse use;
    use.retained = g_liveBytes.load(std::memory_order_relaxed);
    use.peak = g_peakBytes.load(std::memory_order_relaxed);
    return use;
}

}  // namespace qarvel_bench

void* operator new(std::size_t size) {
    return CountedAllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void operator delete(void* block) noexcept {
    CountedFree(block);
}
void operator delete[](void* block) noexcept {
    CountedFree(block);
}
// The size passed in is not needed, since free and malloc_usable_size work from the pointer.
void operator delete(void* block, std::size_t) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    CountedFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}
