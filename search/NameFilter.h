#pragma once
// How the file: texts of a query narrow its matches down before the LIKE on
// each entry's file name decides: the pieces of three characters the names
// table is asked for, and, beside words, which way round the two tables meet.
#include <string>
#include <string_view>
#include <vector>

#include "search/QuerySql.h"
#include "search/Sqlite.h"

namespace search {

// The three-character pieces of a text, each once: what the names table
// holds of a file name.
std::vector<std::string> trigrams(std::string_view text);

// Beside the words of sql (sql.fullText), the names table's expression names
// as a condition of sql, in whichever form costs least for the matches of
// both that the two tables count: none at all when none of the names tables'
// rows can match, the names' ids looked up in the words table when they are
// far fewer than the words' matches, a list of them every match of the words
// is checked against, or nothing but the LIKE when the names' matches are
// many.
void narrowByNames(sqlite3* db, const std::string& names, Reading reading, Sql& sql);

}  // namespace search
