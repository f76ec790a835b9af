#pragma once
// The word being typed, a prefix, replaced by the words of the index it
// begins: few of them one by one, more of them as the fewest pieces of an
// OR their lists allow; the same matches, met by the same words.
#include <string>

#include "search/Query.h"
#include "search/Sqlite.h"

namespace search {

// What a search reads of its matches: every one (to count them), or the
// first ones in catalog order (a few thousand at most).
enum class Reading { Every, First };

// The words expression of q with its prefix expanded, or as it is.
std::string expandedWords(sqlite3* db, const Query& q, Reading reading);

}  // namespace search
