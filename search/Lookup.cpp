// Running a query: its first matches, their count, and the hits read from their rows.
#include "search/Lookup.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "search/FirstRanked.h"
#include "search/HitStream.h"
#include "search/OwnFiles.h"
#include "search/Schema.h"
#include "search/SqlFunctions.h"
#include "search/Statement.h"

namespace search {

namespace {

constexpr long kRanked = 3000;

// The ids of the first `limit` matches by relevance (limit < 0: all), and
// their counts when there are no more than kRanked: those come from the one
// pass that ranks them all. Of more matches the first kRanked in catalog
// order are ranked, which keeps a search for a word in every other entry
// nearly as quick as one for a rare word; they are counted apart.
std::vector<long long> byRelevance(sqlite3* db, const Sql& sql, bool reverse, long limit, Results& results,
                                   bool& counted) {
    std::vector<std::pair<double, long long>> found = firstRanked(db, sql, kRanked + 1);
    counted = static_cast<long>(found.size()) <= kRanked;
    if (counted) {
        std::set<long long> catalogs;
        for (const auto& f : found) catalogs.insert(placeOfRow(f.second).catalog);
        results.total = static_cast<long>(found.size());
        results.catalogs = static_cast<long>(catalogs.size());
    } else if (limit < 0) {
        // Every match asked for: all of them ranked after all.
        std::string all = std::string("SELECT words.rowid") + sql.from() + " ORDER BY " + kRankSql +
                          (reverse ? " DESC, words.rowid DESC" : ", words.rowid");
        Statement every(db, all.c_str());
        sql.bind(every, sql.match);
        std::vector<long long> ids;
        while (every.step()) ids.push_back(every.integer(0));
        return ids;
    } else {
        found.pop_back();
    }
    // Lower scores are better; ties in catalog order.
    std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return reverse ? a.first > b.first : a.first < b.first;
    });
    if (limit >= 0 && static_cast<long>(found.size()) > limit) found.resize(static_cast<std::size_t>(limit));
    std::vector<long long> ids;
    ids.reserve(found.size());
    for (const auto& f : found) ids.push_back(f.second);
    return ids;
}

std::vector<long long> byColumn(sqlite3* db, const Sql& sql, Order order, bool reverse, long limit) {
    const std::string catalogs =
        order == Order::Catalog ? " JOIN catalogs c ON c.id = " + catalogOfRowSql("e.id") : "";
    Sql withEntry = sql;
    withEntry.needsEntry = withEntry.needsEntry || order != Order::Relevance;
    std::string text = std::string("SELECT ") + sql.id() + withEntry.from(catalogs) + " ORDER BY " +
                       orderBy(order, reverse, sql.id());
    if (limit >= 0) text += " LIMIT ?";
    Statement s(db, text.c_str());
    const int next = withEntry.bind(s, sql.match);
    if (limit >= 0) s.bind(next, static_cast<long long>(limit));
    std::vector<long long> ids;
    while (s.step()) ids.push_back(s.integer(0));
    return ids;
}

// The count of ids that are every match.
void countIds(const std::vector<long long>& ids, Results& results) {
    std::set<long long> catalogs;
    for (const long long id : ids) catalogs.insert(placeOfRow(id).catalog);
    results.total = static_cast<long>(ids.size());
    results.catalogs = static_cast<long>(catalogs.size());
}

}  // namespace

void readHits(sqlite3* db, const std::vector<long long>& ids, Results& results) {
    const std::string text = std::string("SELECT ") + kHitColumns + " FROM entries e JOIN catalogs c ON c.id = " +
                             catalogOfRowSql("e.id") + " WHERE e.id = ?1";
    Statement row(db, text.c_str());
    results.hits.reserve(ids.size());
    for (const long long id : ids) {
        row.bind(1, id);
        if (row.step()) {
            Hit hit;
            readHit(row, hit);
            results.hits.push_back(std::move(hit));
        } else {
            // Every match has its row, in the snapshot the search reads.
            throw DatabaseError{SQLITE_CORRUPT, "the entry of a match cannot be read"};
        }
        row.reset();
    }
}

MatchCount countAll(sqlite3* db, const Sql& sql) {
    const std::string text = std::string("SELECT count(*), catalogcount(") + sql.id() + ")" + sql.from();
    Statement count(db, text.c_str());
    sql.bind(count, sql.match);
    MatchCount c;
    if (count.step()) {
        c.total = static_cast<long>(count.integer(0));
        c.catalogs = static_cast<long>(count.integer(1));
    }
    return c;
}

bool holdsDeadRows(sqlite3* db) { return pragmaValue(db, "SELECT EXISTS(SELECT 1 FROM dead)") != 0; }

void lookUp(sqlite3* db, const Query& q, Order order, bool reverse, long limit, bool countEvery,
            Results& results) {
    // Ranked by relevance, only the first matches are read unless every one
    // is asked for or counted.
    const bool firstOnly = !countEvery && limit >= 0 && order == Order::Relevance;
    const Sql sql = matching(db, q, holdsDeadRows(db), firstOnly ? Reading::First : Reading::Every);
    const bool ranked = order == Order::Relevance && sql.fullText;
    std::vector<long long> ids;
    bool counted = false;
    if (ranked) {
        ids = byRelevance(db, sql, reverse, limit, results, counted);
        if (!counted && limit < 0) {
            countIds(ids, results);
            counted = true;
        }
    } else if (!countEvery && limit != 0) {
        ids = byColumn(db, sql, order, reverse, limit);
        if (limit < 0 || static_cast<long>(ids.size()) < limit) {
            countIds(ids, results);
            counted = true;
        }
    }
    if (!counted && (countEvery || limit == 0)) {
        const MatchCount c = countAll(db, sql);
        results.total = c.total;
        results.catalogs = c.catalogs;
        counted = true;
    }
    results.counted = counted;
    if ((counted && results.total == 0) || limit == 0) return;
    if (!ranked && ids.empty()) ids = byColumn(db, sql, order, reverse, limit);
    readHits(db, ids, results);
    markOwnCopies(db, results.hits);
}


bool holdsEntry(sqlite3* db, const std::string& catalogPath, long place, const std::string& title,
                const std::string& file) {
    Statement catalog(db, "SELECT id FROM catalogs WHERE path = ?1");
    catalog.bind(1, catalogPath);
    if (!catalog.step()) return false;
    Statement entry(db, "SELECT title, file FROM entries WHERE id = ?1");
    entry.bind(1, rowId(catalog.integer(0), place));
    return entry.step() && entry.text(0) == title && entry.text(1) == file;
}

}  // namespace search
