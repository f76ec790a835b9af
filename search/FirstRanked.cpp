// The first matches of a query in catalog order with their relevance.
#include "search/FirstRanked.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "search/SqlFunctions.h"
#include "search/Statement.h"

namespace search {

namespace {

struct Row {
    long long id;
    FieldHits hits;
};

// The first `count` matches of expression in id order, up to upTo when
// there is one, with their hits: those of the first `before` phrases apart.
std::vector<Row> rowsOf(sqlite3* db, const Sql& sql, const std::string& expression, std::optional<long long> upTo,
                        long count) {
    // A number of phrases, never a text of the query.
    std::string text = "SELECT words.rowid, fieldhits(words, " + std::to_string(sql.phrasesBefore) + ")" + sql.from();
    if (upTo) text += " AND words.rowid <= ?";
    text += " LIMIT ?";
    Statement s(db, text.c_str());
    int next = sql.bind(s, expression);
    if (upTo) s.bind(next++, *upTo);
    s.bind(next, static_cast<long long>(count));
    std::vector<Row> rows;
    while (s.step()) {
        Row row{s.integer(0), {}};
        const std::string_view blob = s.blob(1);
        if (blob.size() != sizeof row.hits) throw DatabaseError{SQLITE_MISMATCH, "the hits of a match cannot be read"};
        std::memcpy(&row.hits, blob.data(), sizeof row.hits);
        rows.push_back(row);
    }
    return rows;
}

double scoreOf(const FieldHits& first, const FieldHits* second) {
    double frequency[8];
    for (int c = 0; c < first.columns; ++c)
        frequency[c] = first.before[c] + first.rest[c] + (second ? second->rest[c] : 0);
    return fieldScore(frequency, first.length, first.average, first.columns);
}

}  // namespace

std::vector<std::pair<double, long long>> firstRanked(sqlite3* db, const Sql& sql, long count) {
    std::vector<std::pair<double, long long>> found;
    if (sql.longMatch.empty()) {
        const std::string text = std::string("SELECT words.rowid, ") + kRankSql + sql.from() + " LIMIT ?";
        Statement s(db, text.c_str());
        s.bind(sql.bind(s, sql.match), static_cast<long long>(count));
        while (s.step()) found.emplace_back(s.real(1), s.integer(0));
        return found;
    }
    // Every match is one of the long lists' or of the rest's. The rest's are
    // looked for only as far as the long lists' first `count` reach. A side
    // that found `count` matches is whole up to its last, and the first
    // `count` of both lie there.
    const std::vector<Row> longs = rowsOf(db, sql, sql.longMatch, std::nullopt, count);
    const bool longsCut = static_cast<long>(longs.size()) == count;
    const std::vector<Row> rest =
        rowsOf(db, sql, sql.shortMatch, longsCut ? std::optional<long long>(longs.back().id) : std::nullopt, count);
    std::size_t i = 0, j = 0;
    while (static_cast<long>(found.size()) < count && (i < longs.size() || j < rest.size())) {
        const Row* a = i < longs.size() ? &longs[i] : nullptr;
        const Row* b = j < rest.size() ? &rest[j] : nullptr;
        if (a && b && a->id == b->id) {
            found.emplace_back(scoreOf(a->hits, &b->hits), a->id);
            ++i;
            ++j;
        } else if (a && (!b || a->id < b->id)) {
            found.emplace_back(scoreOf(a->hits, nullptr), a->id);
            ++i;
        } else {
            found.emplace_back(scoreOf(b->hits, nullptr), b->id);
            ++j;
        }
    }
    return found;
}

}  // namespace search
