#pragma once
#include "support/Str.h"
#include "support/WindowLink.h"

// One library entry of a catalog, as its file gives it. Every text is the
// entry's own copy; only the detail-window handle changes after construction.
class CatalogEntry {
public:
    CatalogEntry(const char* title, const char* keywords, const char* filename,
                 const char* totalBytes, const char* downloadCount,
                 const char* dateUploaded, const char* owner, const char* description);
    ~CatalogEntry();
    CatalogEntry(const CatalogEntry&) = delete;
    CatalogEntry& operator=(const CatalogEntry&) = delete;

    const char* title() const { return title_; }
    const char* keywords() const { return keywords_; }
    const char* filename() const { return filename_; }
    const char* totalBytes() const { return totalBytes_; }
    const char* downloadCount() const { return downloadCount_; }
    const char* dateUploaded() const { return dateUploaded_; }
    const char* owner() const { return owner_; }
    HWND detailWindow() const { return detailWindow_; }
    void setDetailWindow(HWND window) { detailWindow_ = window; }
    const Str& description() const { return description_; }

private:
    char* title_;
    char* keywords_;
    char* filename_;
    char* totalBytes_;
    char* downloadCount_;
    char* dateUploaded_;
    char* owner_;
    HWND detailWindow_ = 0;
    Str description_;
};
