#pragma once
#include <cstddef>
#include "support/Str.h"
#include "support/WindowLink.h"

// One library entry of a catalog, as its file gives it. Every text is the
// entry's own copy; only the detail-window handle changes after construction.
//
// The texts lie in one block: the description, then title, keywords, file
// name, total bytes, download count, upload date and owner, each followed by
// its zero byte. The description's Str stands on the block's start, so the
// entry holds nothing but that Str and the handle. An entry made with the
// public constructor owns its block; the index build carves entries and
// blocks out of the catalog's own storage, which the catalog releases whole.
class CatalogEntry {
public:
    CatalogEntry(const char* title, const char* keywords, const char* filename,
                 const char* totalBytes, const char* downloadCount,
                 const char* dateUploaded, const char* owner, const char* description);
    ~CatalogEntry() = default;
    CatalogEntry(const CatalogEntry&) = delete;
    CatalogEntry& operator=(const CatalogEntry&) = delete;

    const char* title() const { return description_.text() + description_.capacity(); }
    const char* keywords() const;
    const char* filename() const;
    const char* totalBytes() const;
    const char* downloadCount() const;
    const char* dateUploaded() const;
    const char* owner() const;
    HWND detailWindow() const { return detailWindow_; }
    void setDetailWindow(HWND window) { detailWindow_ = window; }
    const Str& description() const { return description_; }

    // An entry on a block laid out as above that lies in storage it does not
    // own; the block must outlive it.
    struct Carved {};
    CatalogEntry(const char* block, Str::pos descriptionLength, Carved)
        : description_(block, descriptionLength, Str::Borrowed{}) {}

private:
    Str description_;
    HWND detailWindow_ = 0;
};
