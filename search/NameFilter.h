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

// Whether the names table's match of text is that of the LIKE: text is one
// piece of three ASCII characters, none of them a letter the names table
// also finds in a character beyond ASCII (its letter case is told apart from
// Unicode's: the Kelvin sign is a 'k' to it, the long s an 's'; the LIKE
// folds ASCII alone). Longer texts' pieces may lie apart in a name.
bool namesDecide(std::string_view text);

// Beside the words of sql (sql.fullText), the names table's expression names
// as a condition of sql, in whichever form costs least for the matches of
// both that the two tables count (likeNeeded: each of those is read with its
// entry for the LIKE): none at all when none of the names table's rows can
// match, the names' ids looked up in the words table when they are far fewer
// than the words' matches, a list of them every match of the words is
// checked against, or nothing, the LIKE alone deciding, when the names'
// matches are many. Whether names is asked for.
bool narrowByNames(sqlite3* db, const std::string& names, bool likeNeeded, Reading reading, Sql& sql);

}  // namespace search
