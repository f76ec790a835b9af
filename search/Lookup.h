#pragma once
// Running a query: the ids of its first matches by relevance or by a
// column, their count when it costs nothing more, every match counted, and
// the hits read from their rows.
#include <string>
#include <vector>

#include "search/Query.h"
#include "search/QuerySql.h"
#include "search/Concordance.h"
#include "search/Sqlite.h"

namespace search {

// The hits of q; every match counted when countEvery, else only when that
// costs no pass of its own.
void lookUp(sqlite3* db, const Query& q, Order order, bool reverse, long limit, bool countEvery,
            Results& results);

// The hits of the entries of ids, in their order (an id no entry has is
// passed over), appended to results.hits.
void readHits(sqlite3* db, const std::vector<long long>& ids, Results& results);

// Every match of sql, and the catalogs holding them.
MatchCount countAll(sqlite3* db, const Sql& sql);

// Whether the index holds an entry of that title and file at that place of
// the catalog at catalogPath.
bool holdsEntry(sqlite3* db, const std::string& catalogPath, long place, const std::string& title,
                const std::string& file);

// Whether rows of catalogs indexed again are still there.
bool holdsDeadRows(sqlite3* db);

}  // namespace search
