#pragma once
// The word being typed, a prefix, replaced by the words of the index it
// begins: few of them one by one, more of them as the fewest pieces of an
// OR their lists allow; the same matches, met by the same words.
#include <string>

#include "search/QuerySql.h"
#include "search/Sqlite.h"

namespace search {

// The words expression of q with its prefix expanded (all), or as it is.
// For the first matches of a prefix read as pieces, also the same with
// only the pieces of long lists (longLists) and with only the others
// (shortLists): a match of all is a match of either, and its hits are
// those the two find, the words before the prefix counted once.
struct ExpandedWords {
    std::string all, longLists, shortLists;
};
ExpandedWords expandedWords(sqlite3* db, const FullText& q, Reading reading);

}  // namespace search
