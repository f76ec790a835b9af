#pragma once
// One catalog file made into the rows the index stores: read with the
// catalog parser, its texts trimmed and decoded, its dates and numbers made
// sortable. Needs no database, so it runs on a thread of its own.
#include <optional>
#include <string>
#include <vector>

#include "search/FileStamp.h"

namespace search {

enum class Kind { Catalog, NotACatalog, Unreadable };

// One entry's row texts, trimmed and decoded, and its sortable values.
struct PreparedEntry {
    std::string owner, file, title, keywords, description, date, downloads, bytes;
    std::optional<long> datekey;
    std::optional<long long> downloadCount, totalBytes;
};

// A catalog read and made into rows, ready to be written.
struct PreparedCatalog {
    std::string path;
    std::optional<Stamp> stamp;
    Kind kind = Kind::Unreadable;
    std::string title;
    long count = 0;                       // entries in the file, also those not indexed
    std::vector<PreparedEntry> entries;   // in file order, at most kPlacesPerCatalog
};

// Reads one catalog (name: its file name) with the catalog parser; without
// a stamp it is unreadable.
PreparedCatalog prepareCatalog(const std::string& path, const std::string& name, const std::optional<Stamp>& stamp);

// The alert handler of every thread that reads catalogs for the index: it
// shows no box, whatever the parser meets.
int quietAlert(const char* text, const char* caption, unsigned style);

}  // namespace search
