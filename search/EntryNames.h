#pragma once
// The entries by name key (FileMatch::nameKey of their file), for the user's
// files: a settled table made in one go at the end of a pass that writes
// much of the index, and a small one of the catalogs written since, looked
// up together and folded into the settled one now and then. A catalog
// written again or gone leaves its old rows in them: a lookup leaves out the
// rows of dead catalogs.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search/Sqlite.h"
#include "search/Statement.h"

namespace search {

// Left out while a pass writes much of the index (one sort at its end costs
// a fraction of a million inserts into them), made again from the entries
// when missing.
void setEntryNames(sqlite3* conn, bool present);

// Forgets every row; the tables are made again by the next pass.
void forgetEntryNames(sqlite3* conn);

// Notes the entries just written, by file name and id, unless the tables
// are left out for now.
void noteEntryNames(sqlite3* conn, std::vector<std::pair<std::string, long long>> names);

// Folds the recent catalogs' names into the settled table once they are
// many: each catalog written costs then a few pages of a small table
// where it cost a thousand of a large one.
void foldEntryNames(sqlite3* conn);

// The ids of the entries of one name key, in order, read within the
// caller's snapshot. Without the tables (a large pass is writing) the
// entries are read through.
class EntryNameLookup {
public:
    explicit EntryNameLookup(sqlite3* conn);
    // False while the tables are left out.
    bool indexed() const { return indexed_; }
    void idsOf(const std::string& key, std::vector<long long>& ids);

private:
    bool indexed_;
    std::optional<Statement> settled_;   // or the entries read through
    std::optional<Statement> recent_;    // none while the small table is empty
};

}  // namespace search
