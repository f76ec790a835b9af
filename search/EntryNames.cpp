// The entries by name key: the settled and the recent table, their lookup
// and their fold.
#include "search/EntryNames.h"

#include <algorithm>
#include <cstddef>

#include "search/Schema.h"
#include "search/Transaction.h"

namespace search {

namespace {

// The recent table is folded in once it holds more than this many rows and
// a sixty-fourth of the living entries: a fold touches most of the settled
// table's pages, a catalog written beside a small recent table a few.
constexpr long long kRecentRowsBeforeFold = 1024;
constexpr long long kLivingPerRecentRow = 64;

// Asked by a statement, which reads the schema of the caller's snapshot:
// another connection may have dropped or made the tables since this one
// last looked.
bool present(sqlite3* conn) {
    return pragmaValue(conn, "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'recent_names')");
}

// A lookup in one of the tables, in the order of ids. The rows of a catalog
// written again or gone are left out by its id among the dead ones, never
// given again; with no dead catalog no row is asked about.
std::string lookupSql(const char* table, bool dead) {
    std::string sql = std::string("SELECT n.id FROM ") + table + " n WHERE n.key = ?1";
    if (dead) sql += " AND NOT EXISTS(SELECT 1 FROM dead d WHERE d.id = " + catalogOfRowSql("n.id") + ")";
    return sql + " ORDER BY n.id";
}

}  // namespace

void setEntryNames(sqlite3* conn, bool wanted) {
    if (wanted == present(conn)) return;
    Transaction transaction(conn, Transaction::unlessOneIsOpen);
    if (wanted) {
        // SQLite's own lower() folds ASCII letters only, as FileMatch does,
        // and keeps the database open to any SQLite tool.
        execute(conn,
                "CREATE TABLE IF NOT EXISTS entry_names(key TEXT NOT NULL, id INTEGER NOT NULL, "
                "PRIMARY KEY(key, id)) WITHOUT ROWID;"
                "DELETE FROM entry_names;"
                "INSERT INTO entry_names(key, id) SELECT lower(file), id FROM entries WHERE file <> '' "
                "ORDER BY 1, 2;"
                "CREATE TABLE recent_names(key TEXT NOT NULL, id INTEGER NOT NULL, "
                "PRIMARY KEY(key, id)) WITHOUT ROWID;");
    } else {
        forgetEntryNames(conn);
    }
    transaction.commit();
}

void forgetEntryNames(sqlite3* conn) {
    execute(conn, "DROP TABLE IF EXISTS recent_names; DROP TABLE IF EXISTS entry_names;");
}

void noteEntryNames(sqlite3* conn, std::vector<std::pair<std::string, long long>> names) {
    if (names.empty() || !present(conn)) return;
    // One row a statement: a statement that may change many rows has the
    // words table write what it holds of the transaction so far as a piece
    // of its own. In the order of their keys (as near as ASCII tells), the
    // table's pages are visited once each.
    const auto folded = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    for (auto& [file, id] : names) file = folded(std::move(file));
    std::sort(names.begin(), names.end());
    Statement note(conn, "INSERT OR IGNORE INTO recent_names(key, id) VALUES(lower(?1), ?2)");
    for (const auto& [file, id] : names) note.bindText(1, file).bind(2, id).run();
}

void foldEntryNames(sqlite3* conn) {
    if (!present(conn)) return;
    const long long recent = pragmaValue(conn, "SELECT count(*) FROM recent_names");
    if (recent <= kRecentRowsBeforeFold ||
        recent * kLivingPerRecentRow <= pragmaValue(conn, "SELECT coalesce(sum(entries), 0) FROM catalogs"))
        return;
    Transaction transaction(conn, Transaction::unlessOneIsOpen);
    // Rows of catalogs written again since are left out here; those of the
    // settled table stay until the index is built anew.
    const std::string fold = "INSERT OR IGNORE INTO entry_names(key, id) SELECT r.key, r.id FROM recent_names r "
                             "WHERE NOT EXISTS(SELECT 1 FROM dead d WHERE d.id = " + catalogOfRowSql("r.id") + ");"
                             "DELETE FROM recent_names;";
    execute(conn, fold.c_str());
    transaction.commit();
}

EntryNameLookup::EntryNameLookup(sqlite3* conn) : indexed_(present(conn)) {
    if (!indexed_) {
        settled_.emplace(conn, "SELECT id FROM entries WHERE lower(file) = ?1 ORDER BY id");
        return;
    }
    // Most of the time after a large pass the small table is empty and
    // nothing is dead: one lookup of one table then, as quick as an index.
    Statement kinds(conn, "SELECT EXISTS(SELECT 1 FROM recent_names), EXISTS(SELECT 1 FROM dead)");
    kinds.step();
    const bool recent = kinds.integer(0) != 0, dead = kinds.integer(1) != 0;
    kinds.reset();
    settled_.emplace(conn, lookupSql("entry_names", dead).c_str());
    if (recent) recent_.emplace(conn, lookupSql("recent_names", dead).c_str());
}

void EntryNameLookup::idsOf(const std::string& key, std::vector<long long>& ids) {
    const std::size_t first = ids.size();
    settled_->bind(1, key);
    while (settled_->step()) ids.push_back(settled_->integer(0));
    settled_->reset();
    if (!recent_) return;
    const std::size_t middle = ids.size();
    recent_->bind(1, key);
    while (recent_->step()) ids.push_back(recent_->integer(0));
    recent_->reset();
    // Each table gives its rows in order: one sort of the two runs, without
    // the sorter a single statement over both would need.
    std::inplace_merge(ids.begin() + static_cast<std::ptrdiff_t>(first),
                       ids.begin() + static_cast<std::ptrdiff_t>(middle), ids.end());
}

}  // namespace search
