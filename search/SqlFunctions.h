#pragma once
// The SQL functions of the index: the words table's ranking function, the
// count of the catalogs a set of matches lies in and a path's last part.
#include "search/Sqlite.h"

namespace search {

// Relevance, lower is better, as an SQL expression on the words table.
constexpr const char* kRankSql = "fieldrank(words)";

// Makes fieldrank(), catalogcount(id) and lastname(path) known to the
// connection.
void registerSqlFunctions(sqlite3* db);

}  // namespace search
