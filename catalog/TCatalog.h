#pragma once
#include <string>
#include "support/FileOf.h"
#include "support/OwnList.h"
#include "support/WindowLink.h"
#include "CatalogArena.h"
#include "CatalogEntry.h"
#include "EntryListener.h"
#include "ProgressView.h"

// One catalog file of the catalogs directory. It holds entries only while a
// catalog window shows it: open() builds them, close() discards them.
class TCatalog {
public:
    TCatalog(const char* title, const char* fileName);
    ~TCatalog();
    TCatalog(const TCatalog&) = delete;
    TCatalog& operator=(const TCatalog&) = delete;

    // Builds the entries; a listener hears of each one as it is made.
    bool open(HWND window, ProgressView* progress, EntryListener* listener = nullptr);
    void close();
    HWND window() const { return window_; }
    const char* title() const { return title_.c_str(); }
    const char* fileName() const { return fileName_.c_str(); }
    bool isOpen() const { return open_ != 0; }
    OwnList<CatalogEntry>& entries() { return entries_; }

private:
    bool buildIndex();

    std::string title_;
    std::string fileName_;
    short open_ = 0;
    HWND window_ = 0;
    FileOf<char>* file_;
    ProgressView* progress_ = nullptr;
    EntryListener* listener_ = nullptr;   // while open() builds
    // Where the entries and their texts lie; declared before the list, so it outlives it.
    CatalogArena arena_;
    OwnList<CatalogEntry> entries_;
};
