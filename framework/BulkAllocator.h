#pragma once
#include <cstddef>

namespace bulk {
// Room for a long array: from the heap while it is small, else mapped on
// large pages of its own (where the system has them), so that filling it
// costs a page fault per two megabytes instead of one per four kilobytes, and
// giving it back leaves nothing on the heap for the next allocation to sort
// out. release() takes the size that allocate() was given.
void* allocate(std::size_t bytes);
void release(void* memory, std::size_t bytes);
}  // namespace bulk

// The standard allocator interface over bulk::allocate.
template <class T>
struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <class U>
    BulkAllocator(const BulkAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(bulk::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { bulk::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BulkAllocator<U>&) const { return true; }
};
