#pragma once
// Writing the index's rows on one connection: a catalog stored in place of
// what the index held of it, or retired; everything forgotten; the words
// table's merge settings; the dead rows' weight; the words listed into the
// terms table.
#include <functional>
#include <map>
#include <string>

#include "search/CatalogRows.h"
#include "search/FileStamp.h"
#include "search/ListeningTokenizer.h"
#include "search/Sqlite.h"

namespace search {

// A catalog as the index holds it.
struct StoredCatalog {
    long long id;
    Stamp stamp;
};

// Every catalog the index holds, by path.
std::map<std::string, StoredCatalog> storedCatalogs(sqlite3* conn);

// Takes a catalog's entries out; its words rows stay behind, dead.
void removeCatalog(sqlite3* conn, const std::string& path);

// Told now and then how many of a catalog's entries are written, of all.
using WrittenSoFar = std::function<void(long written, long entries)>;

// Writes one catalog's entries in place of what the index held for it.
// title and catalog are null for a file that is no catalog; terms null: the
// catalog's words are left for the pass to list.
void storeCatalog(sqlite3* conn, const std::string& path, const Stamp& stamp, const std::string* title,
                  const PreparedCatalog* catalog, Terms* terms, const WrittenSoFar& written = {});

// Forgets everything.
void clearAll(sqlite3* conn);

// Copies the words of unlisted catalogs into terms: every word the words
// table holds, in order, from its own list.
void listWords(sqlite3* conn);

// How the words table merges the pieces a transaction writes: not at all
// while a pass writes much of the index (bulk), else sixteen at a time.
void setBulkWriting(sqlite3* conn, bool bulk);

// True when the dead rows outweigh the living ones.
bool tooManyDead(sqlite3* conn);

}  // namespace search
