#pragma once
// The word being typed, a prefix, replaced by the words of the index it
// begins: few of them one by one, more of them as the fewest pieces of an
// OR their lists allow; the same matches, met by the same words.
#include <string>

#include "search/QuerySql.h"
#include "search/Sqlite.h"

namespace search {

// The words expression of q with its prefix expanded, or as it is.
std::string expandedWords(sqlite3* db, const FullText& q, Reading reading);

}  // namespace search
