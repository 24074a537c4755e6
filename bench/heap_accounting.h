// What the process allocates: every allocation, the library's and TinyXML's included, passes
// through the replaced operators new and delete of heap_accounting.cpp. Calls are always counted;
// bytes only while a measurement asks for them, so that the timed loops pay for no more than a
// plain load and store per allocation.
#ifndef QARVEL_BENCH_HEAP_ACCOUNTING_H
#define QARVEL_BENCH_HEAP_ACCOUNTING_H

#include <cstdint>

namespace qarvel_bench {

struct HeapUse {
    std::int64_t retained = 0;  // allocated while it ran and still allocated after it
    std::int64_t peak = 0;      // the most it had allocated at any moment
};

// Allocations of the process so far.
std::uint64_t AllocationCount();

// Bytes are counted from zero between the two; the benchmarks run on one thread.
void StartCountingBytes();
HeapUse StopCountingBytes();

template <typename Operation>
HeapUse MeasureHeap(Operation&& operation) {
    StartCountingBytes();
    operation();
    return StopCountingBytes();
}

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_HEAP_ACCOUNTING_H
