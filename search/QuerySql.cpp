// A query made into SQL: the words table's expression, the conditions, the order.
#include "search/QuerySql.h"

#include "search/Schema.h"

namespace search {

Sql matching(sqlite3* db, const Query& q, bool deadRows, Reading reading) {
    Sql sql;
    sql.match = expandedWords(db, q, reading);
    if (!sql.match.empty() && !q.excludedWords.empty())
        sql.match = "(" + sql.match + ") NOT (" + q.excludedWords + ")";
    sql.fullText = !sql.match.empty();
    const std::string id = sql.id();
    if (sql.fullText && deadRows)
        sql.condition(catalogOfRowSql("words.rowid") + " NOT IN (SELECT id FROM dead)");
    if (!sql.fullText && !q.excludedWords.empty())
        sql.condition(id + " NOT IN (SELECT rowid FROM words WHERE words MATCH ?)", q.excludedWords, false);
    if (!q.names.empty()) sql.condition(id + " IN (SELECT rowid FROM names WHERE names MATCH ?)", q.names, false);
    for (const std::string& like : q.nameLikes) sql.condition("e.file LIKE ? ESCAPE '\\'", like);
    for (const std::string& like : q.excludedNameLikes) sql.condition("e.file NOT LIKE ? ESCAPE '\\'", like);
    if (q.after) sql.condition("e.datekey > ?", static_cast<long long>(*q.after));
    if (q.before) sql.condition("e.datekey < ?", static_cast<long long>(*q.before));
    for (const Query::Bound& b : q.bounds) {
        static constexpr const char* kOps[] = {" < ?", " <= ?", " = ?", " >= ?", " > ?"};
        const char* column = b.column == Query::Bound::Downloads ? "e.dcount" : "e.tbytes";
        sql.condition(std::string(column) + kOps[b.op], b.value);
    }
    return sql;
}

std::string orderBy(Order order, bool reverse, const char* id) {
    const char* down = reverse ? " ASC" : " DESC";
    const char* up = reverse ? " DESC" : " ASC";
    const std::string tie = std::string(", ") + id + up;
    // Entries without a value come last whichever way round.
    auto known = [&](const char* column) { return std::string(column) + " IS NULL, " + column + down + tie; };
    switch (order) {
        case Order::Relevance: break;
        case Order::Date: return known("e.datekey");
        case Order::Downloads: return known("e.dcount");
        case Order::Size: return known("e.tbytes");
        case Order::Title: return std::string("e.title COLLATE NOCASE") + up + tie;
        case Order::File: return std::string("e.file COLLATE NOCASE") + up + tie;
        case Order::Catalog: return std::string("c.title COLLATE NOCASE") + up + tie;
    }
    return std::string(id) + up;
}

}  // namespace search
