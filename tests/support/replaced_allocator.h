// The global operator new and delete of a test executable that watches its allocations: link
// replaced_allocator.cpp and define TestAllocate, which every form of new calls. A null from it
// is an allocation that failed: the throwing forms throw std::bad_alloc.
#ifndef QARVEL_TESTS_REPLACED_ALLOCATOR_H
#define QARVEL_TESTS_REPLACED_ALLOCATOR_H

#include <cstddef>

namespace qarvel_test {

// Defined by the test: a block from std::malloc, or null.
void* TestAllocate(std::size_t size) noexcept;

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_REPLACED_ALLOCATOR_H
