#pragma once
// The plan of a pass, worked out from what the folder lists and what the
// index holds, before anything is written: which catalogs are dropped,
// which are kept as they are, added or refreshed, and whether the words of
// those written are heard as they go in or listed once at the end.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "search/FileStamp.h"
#include "search/Rows.h"

namespace search {

struct PassPlan {
    enum class Step { Keep, Add, Refresh };
    std::vector<std::string> drop;   // held but no longer listed, in the order of their paths
    std::vector<Step> steps;         // one for each listed catalog, in the folder's order
    // Few catalogs to write: their words are heard as they are written.
    // Many: the whole index's words are listed once at the end, which costs
    // about what hearing an eighth of them does.
    bool listen = true;
};

// listed: the names of the folder's catalogs, their paths directory + name
// (directory ends in '/'); stamps: theirs, nothing for a file that cannot be
// asked (it is read, and found unreadable); stored: by path.
PassPlan planPass(const std::string& directory, const std::vector<std::string>& listed,
                  const std::vector<std::optional<Stamp>>& stamps, const std::map<std::string, StoredCatalog>& stored);

}  // namespace search
