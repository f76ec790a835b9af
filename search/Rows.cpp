// Writing the index's rows: catalogs stored and retired, settings, the word listing.
#include "search/Rows.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "search/EntryNames.h"
#include "search/Schema.h"
#include "search/Statement.h"
#include "search/Transaction.h"
#include "support/DisplayText.h"

namespace search {

namespace {

// Dead rows are cleared out once there are more of them than living ones
// (and at least this many).
constexpr long long kDeadRowsBeforeRebuild = 20000;

// Entries a table is given between two reports of how far a catalog is.
constexpr std::size_t kRowsBetweenReports = 8192;

// The rows of a retired catalog the names table is still to forget, each
// with the file name it was given.
using OldNames = std::vector<std::pair<long long, std::optional<std::string>>>;

void forgetNames(sqlite3* conn, const OldNames& old) {
    if (old.empty()) return;
    Statement forget(conn, "INSERT INTO names(names, rowid, file) VALUES('delete', ?1, ?2)");
    for (const auto& [id, file] : old) {
        forget.bind(1, id);
        if (file) forget.bindText(2, *file);
        else forget.bind(2, nullptr);
        forget.run();
    }
}

// Takes a catalog's entries out; its words rows stay behind, dead. later:
// the names table is told by the caller, along with the rows that replace
// them. The words and the names tables write what they were given as a
// piece of their own at the end of the first statement after it that may
// change many rows, or else at the commit: the catalog written again makes
// one piece of each rather than two of the names table.
void retire(sqlite3* conn, long long catalogId, OldNames* later = nullptr) {
    const long long first = rowId(catalogId, 0), end = rowId(catalogId + 1, 0);
    if (later) {
        Statement old(conn, "SELECT id, file FROM entries WHERE id >= ?1 AND id < ?2");
        old.bind(1, first).bind(2, end);
        while (old.step()) later->emplace_back(old.integer(0), old.isNull(1) ? std::nullopt : std::optional(old.text(1)));
    } else {
        Statement names(conn,
                        "INSERT INTO names(names, rowid, file) SELECT 'delete', id, file FROM entries "
                        "WHERE id >= ?1 AND id < ?2");
        names.bind(1, first).bind(2, end).run();
    }
    Statement rows(conn, "DELETE FROM entries WHERE id >= ?1 AND id < ?2");
    rows.bind(1, first).bind(2, end).run();
    Statement dead(conn, "INSERT OR REPLACE INTO dead(id, entries) SELECT id, entries FROM catalogs WHERE id = ?1");
    dead.bind(1, catalogId).run();
    Statement gone(conn, "DELETE FROM catalogs WHERE id = ?1");
    gone.bind(1, catalogId).run();
}

// terms null: the catalog's words are left for the pass to list.
void insertEntries(sqlite3* conn, long long catalogId, const PreparedCatalog& catalog, Terms* terms,
                   const WrittenSoFar& written, const OldNames& old) {
    Statement term(conn, "INSERT OR IGNORE INTO terms(term) VALUES(?1)");
    HeardWords heard(terms);
    Statement entry(conn,
                    "INSERT INTO entries(id, owner, file, title, keywords, date, "
                    "datekey, downloads, bytes, dcount, tbytes) "
                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    Statement words(conn,
                    "INSERT INTO words(rowid, title, keywords, file, description, owner) "
                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    Statement names(conn, "INSERT INTO names(rowid, file) VALUES(?1, ?2)");
    // Rows go in by rising id, which keeps the table's pages full; a
    // catalog's rows go into one table after the other, each table's
    // pages and code kept at hand while it is written.
    const auto idOf = [&](std::size_t place) { return rowId(catalogId, static_cast<long long>(place)); };
    const std::vector<PreparedEntry>& rows = catalog.entries;
    // Each entry goes into three tables, one after the other: an entry
    // counts as written by a third at each.
    const long all = static_cast<long>(rows.size());
    int tablesDone = 0;
    const auto report = [&](std::size_t place) {
        if (written && place % kRowsBetweenReports == 0 && place != 0)
            written((tablesDone * all + static_cast<long>(place)) / 3, all);
    };
    for (std::size_t place = 0; place < rows.size(); ++place) {
        report(place);
        const PreparedEntry& e = rows[place];
        entry.bind(1, idOf(place)).bindText(2, e.owner).bindText(3, e.file).bindText(4, e.title);
        entry.bindText(5, e.keywords).bindText(6, e.date).bindOptional(7, e.datekey);
        entry.bindText(8, e.downloads).bindText(9, e.bytes).bindOptional(10, e.downloadCount);
        entry.bindOptional(11, e.totalBytes);
        entry.run();
    }
    ++tablesDone;
    {
        std::vector<std::pair<std::string, long long>> names;
        names.reserve(rows.size());
        for (std::size_t place = 0; place < rows.size(); ++place)
            if (!rows[place].file.empty()) names.emplace_back(rows[place].file, idOf(place));
        noteEntryNames(conn, std::move(names));
    }
    for (std::size_t place = 0; place < rows.size(); ++place) {
        report(place);
        const PreparedEntry& e = rows[place];
        words.bind(1, idOf(place)).bindText(2, e.title).bindText(3, e.keywords).bindText(4, e.file);
        words.bindText(5, e.description).bindText(6, e.owner).run();
    }
    ++tablesDone;
    forgetNames(conn, old);
    for (std::size_t place = 0; place < rows.size(); ++place) {
        report(place);
        names.bind(1, idOf(place)).bindText(2, rows[place].file).run();
    }
    if (written) written(all, all);
    // In order, the terms table's pages are each visited once.
    std::sort(heard.fresh().begin(), heard.fresh().end());
    for (const std::string& word : heard.fresh()) term.bind(1, word).run();
}

}  // namespace

void removeCatalog(sqlite3* conn, const std::string& path) {
    Transaction transaction(conn, Transaction::unlessOneIsOpen);
    Statement find(conn, "SELECT id FROM catalogs WHERE path = ?1");
    find.bind(1, path);
    if (find.step()) retire(conn, find.integer(0));
    transaction.commit();
}

void storeCatalog(sqlite3* conn, const std::string& path, const Stamp& stamp, const std::string* title,
                  const PreparedCatalog* catalog, Terms* terms, const WrittenSoFar& written) {
    Transaction transaction(conn, Transaction::unlessOneIsOpen);
    // What another viewer may have cleared out before this transaction.
    if (transaction.own() && terms) terms->clear();
    Statement find(conn, "SELECT id, size, mtime, inode FROM catalogs WHERE path = ?1");
    find.bind(1, path);
    OldNames old;
    if (find.step()) {
        // Another viewer sharing the cache may have been first.
        if (Stamp{find.integer(1), find.integer(2), find.integer(3)} == stamp) {
            transaction.commit();
            return;
        }
        retire(conn, find.integer(0), &old);
    }
    // Never an id whose dead rows are still there.
    const long long id = pragmaValue(conn,
                                     "SELECT max(coalesce((SELECT max(id) FROM catalogs), 0), "
                                     "coalesce((SELECT max(id) FROM dead), 0)) + 1");
    const long count = catalog ? catalog->count : 0;
    Statement row(conn,
                  "INSERT INTO catalogs(id, path, title, size, mtime, inode, entries) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    row.bind(1, id).bind(2, path);
    row.bind(3, title ? Value(displayUtf8(*title)) : Value(nullptr));
    row.bind(4, stamp.size).bind(5, stamp.mtime).bind(6, stamp.inode).bind(7, static_cast<long long>(count));
    row.run();
    if (catalog)
        insertEntries(conn, id, *catalog, terms, written, old);
    else
        forgetNames(conn, old);
    if (catalog && !terms) {
        Statement unlisted(conn, "INSERT OR IGNORE INTO unlisted(id) VALUES(?1)");
        unlisted.bind(1, id).run();
    }
    transaction.commit();
}

void clearAll(sqlite3* conn) {
    Transaction transaction(conn);
    execute(conn,
            "DELETE FROM entries; DELETE FROM catalogs; DELETE FROM dead; DELETE FROM terms; DELETE FROM unlisted;"
            "INSERT INTO words(words) VALUES('delete-all');"
            "INSERT INTO names(names) VALUES('delete-all');");
    forgetEntryNames(conn);
    transaction.commit();
}

void listWords(sqlite3* conn) {
    if (!pragmaValue(conn, "SELECT EXISTS(SELECT 1 FROM unlisted)")) return;
    execute(conn, "CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulary USING fts5vocab(main, words, row)");
    Transaction transaction(conn);
    execute(conn,
            "INSERT INTO terms(term, docs) SELECT term, doc FROM temp.vocabulary WHERE 1 "
            "ON CONFLICT(term) DO UPDATE SET docs = excluded.docs;"
            "DELETE FROM unlisted;");
    transaction.commit();
}

// How the words table merges the pieces a transaction writes: not at
// all while a pass writes much of the index, else sixteen at a time. A
// level is merged whole, at once, only when it holds 64 pieces: never
// within the small pass after a large one. Written only when it changes.
void setBulkWriting(sqlite3* conn, bool bulk) {
    const long long automerge = bulk ? 0 : 16, crisismerge = 64;
    {
        // Done reading before the writing begins: a read left open
        // would keep the transaction from waiting for another viewer.
        Statement now(conn, "SELECT (SELECT v FROM words_config WHERE k = 'automerge') = ?1 AND "
                            "(SELECT v FROM words_config WHERE k = 'crisismerge') = ?2");
        now.bind(1, automerge).bind(2, crisismerge);
        if (now.step() && now.integer(0)) return;
    }
    Transaction transaction(conn, Transaction::unlessOneIsOpen);
    Statement set(conn, "INSERT INTO words(words, rank) VALUES(?1, ?2)");
    set.bind(1, std::string("automerge")).bind(2, automerge).run();
    set.bind(1, std::string("crisismerge")).bind(2, crisismerge).run();
    transaction.commit();
}

bool tooManyDead(sqlite3* conn) {
    const long long dead = pragmaValue(conn, "SELECT coalesce(sum(entries), 0) FROM dead");
    // The living rows as the catalogs' rows count them: counting the entries
    // themselves reads the whole table, at every re-check once the dead
    // rows pass their floor.
    return dead >= kDeadRowsBeforeRebuild &&
           dead > pragmaValue(conn, "SELECT coalesce(sum(entries), 0) FROM catalogs");
}


std::map<std::string, StoredCatalog> storedCatalogs(sqlite3* conn) {
    std::map<std::string, StoredCatalog> stored;
    // In the table's order, sorted by the map: walking the paths' index
    // instead looks each row up apart, a third more of a re-check's reading.
    // A pass writes the folder's catalogs in the order of their paths, so
    // most rows come after the one before and go in at the map's end
    // without a search down it.
    Statement s(conn, "SELECT path, id, size, mtime, inode FROM catalogs");
    while (s.step())
        stored.emplace_hint(stored.end(), s.text(0), StoredCatalog{s.integer(1), {s.integer(2), s.integer(3), s.integer(4)}});
    return stored;
}

}  // namespace search
