#pragma once
// The SQL functions of the index: the words table's ranking function and the
// count of the catalogs a set of matches lies in.
#include "search/Sqlite.h"

namespace search {

// Relevance, lower is better, as an SQL expression on the words table.
constexpr const char* kRankSql = "fieldrank(words)";

// Makes fieldrank() and catalogcount(id) known to the connection.
void registerSqlFunctions(sqlite3* db);

}  // namespace search
