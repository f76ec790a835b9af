#include "catalog/CatalogEntry.h"

#include <cstring>

namespace {

// The texts of an entry made with the public constructor.
struct Texts {
    const char* text[7];   // title, keywords, file name, bytes, count, date, owner
    std::size_t length[7];
    const char* description;
    std::size_t descriptionLength;   // no more than a Str holds
};

const char* orEmpty(const char* text) { return text ? text : ""; }

// The text after the one at `text` in an entry's block.
const char* after(const char* text) { return text + std::strlen(text) + 1; }

std::size_t blockSize(const Texts& texts) {
    std::size_t total = texts.descriptionLength + 1;
    for (std::size_t length : texts.length) total += length + 1;
    return total;
}

// Writes the block and returns the description's length.
Str::pos writeBlock(char* block, const Texts& texts) {
    const std::size_t description = texts.descriptionLength;
    std::memcpy(block, texts.description, description);
    block += description;
    *block++ = '\0';
    for (int i = 0; i < 7; ++i) {
        std::memcpy(block, texts.text[i], texts.length[i]);
        block += texts.length[i];
        *block++ = '\0';
    }
    return static_cast<Str::pos>(description);
}

Texts textsOf(const char* title, const char* keywords, const char* filename, const char* totalBytes,
              const char* downloadCount, const char* dateUploaded, const char* owner, const char* description) {
    Texts texts{{orEmpty(title), orEmpty(keywords), orEmpty(filename), orEmpty(totalBytes), orEmpty(downloadCount),
                 orEmpty(dateUploaded), orEmpty(owner)},
                {},
                orEmpty(description),
                0};
    for (int i = 0; i < 7; ++i) texts.length[i] = std::strlen(texts.text[i]);
    texts.descriptionLength = strnlen(texts.description, static_cast<std::size_t>(Str::maxLength));
    return texts;
}

// The public constructor's block, made with new char[] for its Str to adopt.
Str adoptedDescription(const Texts& texts) {
    char* block = new char[blockSize(texts)];
    const Str::pos length = writeBlock(block, texts);
    return Str(block, length, Str::Adopted{});
}

}  // namespace

CatalogEntry::CatalogEntry(const char* title, const char* keywords, const char* filename,
                           const char* totalBytes, const char* downloadCount,
                           const char* dateUploaded, const char* owner, const char* description)
    : description_(adoptedDescription(textsOf(title, keywords, filename, totalBytes, downloadCount,
                                              dateUploaded, owner, description))) {}

// Rarely asked for (the detail window's panel), so found by walking the block
// rather than kept in every entry.
const char* CatalogEntry::keywords() const { return after(title()); }
const char* CatalogEntry::filename() const { return after(keywords()); }
const char* CatalogEntry::totalBytes() const { return after(filename()); }
const char* CatalogEntry::downloadCount() const { return after(totalBytes()); }
const char* CatalogEntry::dateUploaded() const { return after(downloadCount()); }
const char* CatalogEntry::owner() const { return after(dateUploaded()); }
