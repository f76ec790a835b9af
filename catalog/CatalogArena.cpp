#include "catalog/CatalogArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// A megabyte: a few dozen chunks for the largest catalogs, and since a page
// costs memory only once it is written, a small catalog pays for what it
// uses, not for the chunk.
constexpr std::size_t kChunkBytes = 1 << 20;
// Room kept for the largest alignment an object asks for.
constexpr std::size_t kAlignment = alignof(std::max_align_t);

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

struct CatalogArena::Chunk {
    Chunk* previous;
    std::size_t bytes;
};

void CatalogArena::newChunk(std::size_t atLeast) {
    const std::size_t page = 4096;
    const std::size_t bytes = roundUp(atLeast + sizeof(Chunk) + kAlignment, page) < kChunkBytes
                                  ? kChunkBytes
                                  : roundUp(atLeast + sizeof(Chunk) + kAlignment, page);
    // Mapped rather than taken from the heap, so that closing a catalog hands
    // its memory back at once and leaves no free lists behind for the next
    // allocation to sort out.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    Chunk* chunk = static_cast<Chunk*>(memory);
    chunk->previous = chunks_;
    chunk->bytes = bytes;
    chunks_ = chunk;
    textTop_ = static_cast<char*>(memory) + sizeof(Chunk);
    objectBottom_ = static_cast<char*>(memory) + bytes;
}

char* CatalogArena::moveText(char* text, std::size_t used, std::size_t more) {
    char* const old = text;
    newChunk(used + more);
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
        munmap(chunks_, chunks_->bytes);
        chunks_ = previous;
    }
    textTop_ = objectBottom_ = nullptr;
}
