#pragma once
// Every match of a query read as one statement and handed on one hit at a
// time, in the order asked for: nothing is held but a batch of kHitBatch
// hits, so what is printed of a word in every other entry needs no more
// memory than what is printed of a rare one. And the columns a hit is read from, shared with
// the lookup of the first matches.
#include <cstddef>
#include <functional>
#include <string>

#include "search/Concordance.h"
#include "search/Query.h"
#include "search/QuerySql.h"
#include "search/Sqlite.h"
#include "search/Statement.h"

namespace search {

// Hits held at a time: the user's own copies of their files are looked up
// for so many at once.
constexpr std::size_t kHitBatch = 256;

// The columns of a hit, from the entry e and its catalog c, the entry's id first.
extern const char* const kHitColumns;
// The hit of the row s is on, read from kHitColumns starting at column 0.
void readHit(const Statement& s, Hit& hit);

// Passes the matches of q to onHit until it returns false or limit (< 0: no
// limit) were passed; the number passed. By relevance or a column SQLite
// sorts the matches first, in its own memory and past that on disk; in the
// index's order (a query of filters only) the first hit comes at once.
long streamHits(sqlite3* db, const Query& q, Order order, bool reverse, long limit,
                const std::function<bool(const Hit&)>& onHit);

}  // namespace search
