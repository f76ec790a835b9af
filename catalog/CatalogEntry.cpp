#include "catalog/CatalogEntry.h"

#include <cstring>

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// The seven texts share one block: each is copied at exactly its length plus
// its terminator, one after another, so an entry costs one allocation for them
// instead of seven. A catalog holds an entry per library file, and the
// allocator's per-block overhead would otherwise rival the texts themselves.
CatalogEntry::CatalogEntry(const char* title, const char* keywords, const char* filename,
                           const char* totalBytes, const char* downloadCount,
                           const char* dateUploaded, const char* owner, const char* description)
    : description_(description) {
    const char* texts[] = {orEmpty(title),         orEmpty(keywords),     orEmpty(filename),
                           orEmpty(totalBytes),    orEmpty(downloadCount), orEmpty(dateUploaded),
                           orEmpty(owner)};
    std::size_t lengths[7];
    std::size_t total = 0;
    for (int i = 0; i < 7; ++i) {
        lengths[i] = std::strlen(texts[i]);
        total += lengths[i] + 1;
    }
    char* block = new char[total];
    char* copies[7];
    for (int i = 0; i < 7; ++i) {
        copies[i] = block;
        std::memcpy(block, texts[i], lengths[i] + 1);
        block += lengths[i] + 1;
    }
    title_ = copies[0];
    keywords_ = copies[1];
    filename_ = copies[2];
    totalBytes_ = copies[3];
    downloadCount_ = copies[4];
    dateUploaded_ = copies[5];
    owner_ = copies[6];
}

// title_ starts the shared block.
CatalogEntry::~CatalogEntry() { delete[] title_; }
