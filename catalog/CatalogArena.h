#pragma once
#include <cstddef>
#include <functional>
#include <utility>

// Under AddressSanitizer the free part of a chunk is marked unusable, so that
// a write past what was asked for is caught here as it is on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define CATALOG_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CATALOG_ARENA_ASAN 1
#endif
#endif
#if defined(CATALOG_ARENA_ASAN)
#include <sanitizer/asan_interface.h>
#define CATALOG_ARENA_USABLE(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#define CATALOG_ARENA_UNUSABLE(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#else
#define CATALOG_ARENA_USABLE(at, bytes) static_cast<void>(0)
#define CATALOG_ARENA_UNUSABLE(at, bytes) static_cast<void>(0)
#endif

// The storage of one built catalog: its entries and their texts, carved from
// large chunks taken straight from the system and given back together when
// the catalog closes. Texts grow up from a chunk's start and entry objects
// down from its end, so neither wastes more than the gap where they meet, and
// there is no per-entry bookkeeping to pay for, in memory or in time.
class CatalogArena {
public:
    CatalogArena() = default;
    ~CatalogArena() { release(); }
    CatalogArena(const CatalogArena&) = delete;
    CatalogArena& operator=(const CatalogArena&) = delete;

    // Where the next text begins.
    char* textStart() const { return textTop_; }

    // Room for `more` bytes behind the `used` bytes of a text begun at `text`
    // and not yet finished: the text's start, moved to a new chunk together
    // with those bytes when the present chunk is too full.
    char* room(char* text, std::size_t used, std::size_t more) {
        if (more > static_cast<std::size_t>(objectBottom_ - (text + used))) text = moveText(text, used, more);
        CATALOG_ARENA_USABLE(text + used, more);
        return text;
    }

    // The text being written ends at `end`; what follows it is free again.
    void finishText(char* end) { textTop_ = end; }

    // Uninitialised room for one object of `size` bytes at a multiple of
    // `align` (a power of two).
    void* object(std::size_t size, std::size_t align);

    // Gives every chunk back; what was carved from them is gone.
    void release();

    // How many more bytes the build still expects to store, asked whenever a
    // chunk is full; it only decides what kind of chunk comes next.
    void setOutlook(std::function<std::size_t()> remaining) { outlook_ = std::move(remaining); }

private:
    char* moveText(char* text, std::size_t used, std::size_t more);
    void newChunk(std::size_t atLeast);

    struct Chunk;
    Chunk* chunks_ = nullptr;
    std::function<std::size_t()> outlook_;
    char* textTop_ = nullptr;
    char* objectBottom_ = nullptr;
};
