#pragma once
// The SQL functions of the index: the words table's ranking function, the
// count of the catalogs a set of matches lies in and a path's last part.
#include "search/Sqlite.h"

namespace search {

// Relevance, lower is better, as an SQL expression on the words table.
constexpr const char* kRankSql = "fieldrank(words)";

// A row's hits in each column (at most 8) of the phrases before a given one
// and of the rest, the columns' lengths and their averages over the index:
// what fieldrank() ranks by, as fieldhits(words, n) hands it on as a blob,
// so that the hits of one row found by two searches can be added up.
struct FieldHits {
    double before[8] = {}, rest[8] = {};
    int length[8] = {};
    double average[8] = {};
    int columns = 0;
};

// fieldrank() of these hits in each column (frequency), the columns'
// lengths and their average lengths.
double fieldScore(const double frequency[], const int length[], const double average[], int columns);

// Makes fieldrank(), fieldhits(), catalogcount(id) and lastname(path)
// known to the connection.
void registerSqlFunctions(sqlite3* db);

}  // namespace search
