/*
 * Sends the plain and the nothrow forms of operator new through TestAllocate. The throwing forms
 * go by way of AllocateOrThrow, which turns a null into std::bad_alloc; the nothrow forms hand the
 * null on. The delete forms end in std::free, which is why TestAllocate's blocks must come from
 * std::malloc.
 */
#include "replaced_allocator.h"

#include <cstdlib>
#include <new>

namespace {

void* AllocateOrThrow(std::size_t size) {
    void* block = qarvel_test::TestAllocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return qarvel_test::TestAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return qarvel_test::TestAllocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
// std::free needs no size.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
