#pragma once
// The database's layout: its tables, the version and what an older one
// means, the settings of every connection, and how an entry's row id is made
// of its catalog's id and its place in the catalog.
#include <string>

#include "search/Sqlite.h"

namespace search {

// An entry's row id: its catalog's id above, its place in the catalog below,
// so a catalog's entries are one range of ids and a match names its catalog
// without a lookup.
// A word's list of entries is long from this many on (terms_long).
constexpr long long kLongListDocs = 1000;

constexpr int kPlaceBits = 24;
constexpr long kPlacesPerCatalog = 1L << kPlaceBits;   // the entries of a catalog past these are not indexed

constexpr long long rowId(long long catalog, long long place) { return (catalog << kPlaceBits) | place; }

struct RowPlace {
    long long catalog;
    long place;
};
constexpr RowPlace placeOfRow(long long id) {
    return {id >> kPlaceBits, static_cast<long>(id & (kPlacesPerCatalog - 1))};
}
// placeOfRow(column).catalog, in SQL.
std::string catalogOfRowSql(const char* column);

enum class Schema { Ready, Foreign, Outdated };

// Makes the tables on an empty database. A database of another program is
// foreign; one of this program's older layouts is outdated.
Schema ensureSchema(sqlite3* db);

// True when the database is the index of folder (a real path), which it
// becomes when it is of none yet.
bool claimFolder(sqlite3* db, const std::string& folder);

// The settings and functions every connection needs; memory: the index
// lives in memory, without a log.
void tuneConnection(sqlite3* db, bool memory);

}  // namespace search
