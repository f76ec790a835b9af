#pragma once
// The first matches of a query in catalog order with their relevance: of one
// search, or of a prefix read as pieces from two, which rank quicker.
#include <utility>
#include <vector>

#include "search/QuerySql.h"
#include "search/Sqlite.h"

namespace search {

// The first `count` matches of sql in id order (all when there are fewer),
// each as (fieldrank(), id).
std::vector<std::pair<double, long long>> firstRanked(sqlite3* db, const Sql& sql, long count);

}  // namespace search
