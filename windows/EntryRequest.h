#pragma once
#include <string>
#include "catalog/CatalogEntry.h"
#include "support/OwnList.h"

// One entry of a catalog as a search result names it: its place in the file
// (0 for the first entry) and the title and file name read there. Entries
// with equal titles differ in their place.
struct EntryRequest {
    long place = 0;
    std::string title;   // UTF-8, as the index shows it
    std::string file;
};

// The entry the request names in a catalog's entry list, which holds the
// entries in the reverse of their file order. The entry at the place is
// taken when its title and file name agree with the request; otherwise (the
// file changed since the list was built) the agreeing entry nearest to the
// place. Null when none agrees.
CatalogEntry* entryFor(OwnList<CatalogEntry>& entries, const EntryRequest& request);

// Whether an entry's title and file name agree with the request's. The index
// shows the texts decoded and trimmed, the entry holds the file's bytes, so
// only their letters and digits are compared, without regard to case.
bool agrees(const CatalogEntry& entry, const EntryRequest& request);
