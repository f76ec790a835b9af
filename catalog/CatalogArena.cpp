#include "catalog/CatalogArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

struct CatalogArena::Chunk {
    Chunk* previous;
    std::size_t bytes;
    bool mapped;
};

namespace {

// A megabyte: since a page costs memory only once it is written, a small
// catalog pays for what it uses, not for the chunk.
constexpr std::size_t kChunkBytes = 1 << 20;
// While much more is still to come, chunks are one large page each: the
// system then sets up one page per two megabytes instead of one per four
// kilobytes, which otherwise costs a third of a large build's time. A large
// page is memory as a whole once touched, so the last stretch of a build
// goes back to small pages.
constexpr std::size_t kLargePage = 2 << 20;
// Below this a chunk comes from the heap.
constexpr std::size_t kSmallCatalog = 64 << 10;
// Room kept for the largest alignment an object asks for.
constexpr std::size_t kAlignment = alignof(std::max_align_t);

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }


// Mapped rather than taken from the heap, so that closing a catalog hands its
// memory back at once and leaves no free lists behind for the next allocation
// to sort out.
void* mapChunk(std::size_t bytes) {
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return memory;
}

// One large page's worth at a large page's boundary, marked for the system
// to back with a large page where it can.
void* mapLargePage() {
    char* raw = static_cast<char*>(mapChunk(2 * kLargePage));
    char* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(raw) + kLargePage - 1) &
                                          ~static_cast<std::uintptr_t>(kLargePage - 1));
    if (start != raw) munmap(raw, static_cast<std::size_t>(start - raw));
    char* const end = raw + 2 * kLargePage;
    if (start + kLargePage != end) munmap(start + kLargePage, static_cast<std::size_t>(end - (start + kLargePage)));
#ifdef MADV_HUGEPAGE
    madvise(start, kLargePage, MADV_HUGEPAGE);
#endif
    return start;
}

}  // namespace

void CatalogArena::newChunk(std::size_t atLeast) {
    const std::size_t need = atLeast + sizeof(Chunk) + kAlignment;
    const std::size_t outlook = outlook_ ? outlook_() : kChunkBytes;
    void* memory;
    std::size_t bytes;
    bool mapped = true;
    if (need <= kLargePage && outlook >= kLargePage) {
        bytes = kLargePage;
        memory = mapLargePage();
    } else if (need + outlook < kSmallCatalog) {
        // A small catalog, or the small rest of one, is not worth a mapping of its own.
        bytes = roundUp(need + outlook, kAlignment);
        memory = ::operator new(bytes);
        mapped = false;
    } else {
        bytes = roundUp(need, 4096) < kChunkBytes ? kChunkBytes : roundUp(need, 4096);
        memory = mapChunk(bytes);
    }
    Chunk* chunk = static_cast<Chunk*>(memory);
    chunk->previous = chunks_;
    chunk->bytes = bytes;
    chunk->mapped = mapped;
    chunks_ = chunk;
    textTop_ = static_cast<char*>(memory) + sizeof(Chunk);
    objectBottom_ = static_cast<char*>(memory) + bytes;
    CATALOG_ARENA_UNUSABLE(textTop_, static_cast<std::size_t>(objectBottom_ - textTop_));
}

char* CatalogArena::moveText(char* text, std::size_t used, std::size_t more) {
    char* const old = text;
    newChunk(used + more);
    CATALOG_ARENA_USABLE(textTop_, used);
    if (used != 0) std::memcpy(textTop_, old, used);
    return textTop_;
}

void* CatalogArena::object(std::size_t size, std::size_t align) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (chunks_) {
            const std::uintptr_t bottom = reinterpret_cast<std::uintptr_t>(objectBottom_);
            const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(textTop_);
            if (bottom >= top + size) {
                const std::uintptr_t at = (bottom - size) & ~(static_cast<std::uintptr_t>(align) - 1);
                if (at >= top) {
                    objectBottom_ = reinterpret_cast<char*>(at);
                    CATALOG_ARENA_USABLE(objectBottom_, size);
                    return objectBottom_;
                }
            }
        }
        newChunk(size + align);
    }
    throw std::bad_alloc();
}

void CatalogArena::release() {
    while (chunks_) {
        Chunk* previous = chunks_->previous;
        CATALOG_ARENA_USABLE(chunks_, chunks_->bytes);
        if (chunks_->mapped) {
            munmap(chunks_, chunks_->bytes);
        } else {
            ::operator delete(chunks_);
        }
        chunks_ = previous;
    }
    textTop_ = objectBottom_ = nullptr;
}
