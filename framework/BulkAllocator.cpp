#include "BulkAllocator.h"
#include <sys/mman.h>
#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kLargePage = 2 << 20;
// Below this an array comes from the heap: a mapping of its own would cost
// more than it saves.
constexpr std::size_t kMappedFrom = 1 << 20;

std::size_t mappedSize(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

}  // namespace

namespace bulk {

void* allocate(std::size_t bytes) {
    if (bytes < kMappedFrom) return ::operator new(bytes);
    // Mapped with a large page's room to spare, then cut to a large page's boundary.
    const std::size_t size = mappedSize(bytes);
    void* memory = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    char* const raw = static_cast<char*>(memory);
    char* const start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(raw) + kLargePage - 1) &
                                                ~static_cast<std::uintptr_t>(kLargePage - 1));
    if (start != raw) munmap(raw, static_cast<std::size_t>(start - raw));
    char* const end = raw + size + kLargePage;
    if (start + size != end) munmap(start + size, static_cast<std::size_t>(end - (start + size)));
#ifdef MADV_HUGEPAGE
    madvise(start, size, MADV_HUGEPAGE);
#endif
    return start;
}

void release(void* memory, std::size_t bytes) {
    if (!memory) return;
    if (bytes < kMappedFrom) {
        ::operator delete(memory);
        return;
    }
    munmap(memory, mappedSize(bytes));
}

}  // namespace bulk
