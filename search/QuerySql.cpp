// A query made into SQL: the words table's expression, the conditions, the order.
#include "search/QuerySql.h"

#include <algorithm>

#include "search/NameFilter.h"
#include "search/OwnFiles.h"
#include "search/PrefixExpansion.h"
#include "search/Schema.h"

namespace search {

namespace {

// Wildcards typed by the user are escaped so that they match themselves, and so is the backslash,
// which would otherwise escape the character after it. The text 50%_a becomes %50\%\_a%. The
// pattern only works in a LIKE that says ESCAPE '\'.
std::string likePattern(std::string_view text) {
    std::string out = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

// The operator goes only between parts, so an expression that is still empty afterwards means that
// no term asked for anything.
void join(std::string& expression, const std::string& part, const char* op) {
    if (!expression.empty()) expression += op;
    expression += part;
}

// An empty name means no column filter, so the phrase is looked for in every column. File lands
// there only to complete the switch: fullTextOf handles those terms before it asks for a column.
const char* columnOf(Query::Term::Field field) {
    switch (field) {
        case Query::Term::Field::Title: return "title";
        case Query::Term::Field::Keywords: return "keywords";
        case Query::Term::Field::Description: return "description";
        case Query::Term::Field::Owner: return "owner";
        case Query::Term::Field::All:
        case Query::Term::Field::File: break;
    }
    return "";
}

// The entry e among the user's files. Same needs the catalog's size to be
// plain digits, as FileMatch::byteCount reads it; tbytes also takes grouped ones.
std::string ownFileCondition(Query::Own own) {
    // The parenthesis of EXISTS is left open here, because Same has to add the size test inside
    // it: name and size must agree in one and the same row of files. Each use closes it.
    const std::string named = "EXISTS (SELECT 1 FROM files f WHERE f.name_key = " + nameKeySql("e.file");
    // The outer parentheses let NotSame put a NOT before the whole, digits test included.
    const std::string same = "(coalesce(e.bytes, '') NOT GLOB '*[^0-9]*' AND " + named + " AND f.size = e.tbytes))";
    switch (own) {
        case Query::Own::Yes: return named + ")";
        case Query::Own::No: return "NOT " + named + ")";
        case Query::Own::Same: return same;
        case Query::Own::NotSame: return "NOT " + same;
    }
    return "1";
}

// Catalogs of a few ids are ranges of entry ids, which the entries and
// the words tables read as ranges; of more, a lookup for every match.
constexpr std::size_t kCatalogRanges = 16;

void catalogCondition(sqlite3* db, Sql& sql, const std::string& id, const Query::CatalogText& c,
                      const std::string& pattern) {
    const char* chosen = "SELECT id FROM catalogs WHERE title LIKE ?1 ESCAPE '\\' OR lastname(path) LIKE ?1 ESCAPE '\\'";
    if (!c.negated) {
        Statement s(db, (std::string(chosen) + " ORDER BY id LIMIT ?2").c_str());
        // One id more than the limit is asked for, which tells "exactly 16" from "too many"
        // without reading every catalog that fits.
        s.bind(1, pattern).bind(2, static_cast<long long>(kCatalogRanges + 1));
        std::vector<long long> ids;
        while (s.step()) ids.push_back(s.integer(0));
        if (ids.size() <= kCatalogRanges) {
            if (ids.empty()) {
                // No catalog fits, so no entry can. An empty list of ranges would leave "()",
                // which is not valid SQL.
                sql.condition("0");
                return;
            }
            std::string ranges;
            for (const long long catalog : ids) {
                if (!ranges.empty()) ranges += " OR ";
                ranges += "(" + id + " >= ? AND " + id + " < ?)";
                // Half-open range: from the first id of this catalog up to, but not including, the
                // first of the next. The two values are pushed in the order of their question
                // marks, and before any later condition adds its own, since Sql::bind goes by
                // position alone.
                sql.values.emplace_back(rowId(catalog, 0));
                sql.values.emplace_back(rowId(catalog + 1, 0));
            }
            sql.condition("(" + ranges + ")");
            return;
        }
    }
    // The pattern is bound once and read twice.
    sql.condition(catalogOfRowSql(id.c_str()) + (c.negated ? " NOT IN" : " IN") +
                      " (SELECT id FROM catalogs, (SELECT ? AS p) WHERE title LIKE p ESCAPE '\\' "
                      "OR lastname(path) LIKE p ESCAPE '\\')",
                  pattern, false);
}

}  // namespace

// The text say "hi" becomes "say ""hi""", which the full-text syntax reads as one string.
std::string phrase(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Sorts the terms by where they are answered: file: texts go to the names table and LIKE patterns,
// the others to the words table. Excluded words are joined with OR, as meeting any one of them
// rules an entry out.
FullText fullTextOf(const Query& q) {
    FullText text;
    bool decided = true;
    std::vector<std::string> positives;
    for (const Query::Term& term : q.terms) {
        if (term.field == Query::Term::Field::File) {
            (term.negated ? text.excludedNameLikes : text.nameLikes).push_back(likePattern(term.text));
            // The pieces narrow the search down; only the LIKE can exclude.
            if (!term.negated) {
                for (const std::string& piece : trigrams(term.text)) join(text.names, phrase(piece), " AND ");
                // One text that the names table cannot settle alone is enough to keep the LIKEs
                // for all of them.
                decided = decided && namesDecide(term.text);
            }
            continue;
        }
        const std::string column = columnOf(term.field);
        std::string expression = phrase(term.text);
        if (!column.empty()) expression = column + " : " + expression;
        if (term.negated) {
            join(text.excludedWords, expression, " OR ");
            continue;
        }
        // Runs before this term joins positives, so wordsBefore holds just the words ahead of it.
        // For red blu, with blu the prefix, wordsBefore is "red", phrasesBefore is 1 and words
        // ends up as "red" AND "blu"*. This relies on parseQuery marking only the last word or
        // phrase of the full text.
        if (term.prefix) {
            expression += "*";
            for (const std::string& before : positives) join(text.wordsBefore, before, " AND ");
            text.prefix = term.text;
            text.phrasesBefore = static_cast<int>(positives.size());
            text.prefixColumn = column;
        }
        positives.push_back(std::move(expression));
    }
    for (const std::string& p : positives) join(text.words, p, " AND ");
    // Without a file: text decided is still true, hence the second test.
    text.namesDecide = decided && !text.names.empty();
    return text;
}

// Every condition must push its values in the order its question marks appear in the text, because
// they are bound by position after the MATCH expression.
Sql matching(sqlite3* db, const Query& query, bool deadRows, Reading reading) {
    const FullText q = fullTextOf(query);
    Sql sql;
    const ExpandedWords expanded = expandedWords(db, q, reading);
    // NOT in a full-text expression needs something on its left, so a query with only excluded
    // words stays empty here and is handled by a NOT IN on the words table below.
    auto excluding = [&](const std::string& match) {
        return match.empty() || q.excludedWords.empty() ? match : "(" + match + ") NOT (" + q.excludedWords + ")";
    };
    sql.match = excluding(expanded.all);
    sql.longMatch = excluding(expanded.longLists);
    sql.shortMatch = excluding(expanded.shortLists);
    sql.phrasesBefore = q.phrasesBefore;
    sql.fullText = !sql.match.empty();
    // Without words the names table finds the matches, in id order.
    if (!sql.fullText) sql.names = q.names;
    // Depends on fullText and names, so both must be set before it is read.
    const std::string id = sql.id();
    if (sql.fullText && deadRows)
        sql.condition(catalogOfRowSql("words.rowid") + " NOT IN (SELECT id FROM dead)");
    if (!sql.fullText && !q.excludedWords.empty())
        sql.condition(id + " NOT IN (SELECT rowid FROM words WHERE words MATCH ?)", q.excludedWords, false);
    const bool namesAsked = !sql.names.empty() || (sql.fullText && !q.names.empty() &&
                                                   narrowByNames(db, q.names, !q.namesDecide, reading, sql));
    // The LIKEs may go only if the names table was really asked and its answer is exact; otherwise
    // it yields candidates at most.
    if (!(namesAsked && q.namesDecide))
        for (const std::string& like : q.nameLikes) sql.condition("e.file LIKE ? ESCAPE '\\'", like);
    for (const std::string& like : q.excludedNameLikes) sql.condition("e.file NOT LIKE ? ESCAPE '\\'", like);
    // The bounds are exclusive: after:2020 holds 20201231, so the first day that fits is 20210101.
    // An entry with a NULL datekey meets neither comparison and drops out.
    if (query.after) sql.condition("e.datekey > ?", static_cast<long long>(*query.after));
    if (query.before) sql.condition("e.datekey < ?", static_cast<long long>(*query.before));
    for (const Query::Bound& b : query.bounds) {
        // Indexed by Query::Bound::Op, so the order must follow that enum.
        static constexpr const char* kOps[] = {" < ?", " <= ?", " = ?", " >= ?", " > ?"};
        const char* column = b.column == Query::Bound::Downloads ? "e.dcount" : "e.tbytes";
        sql.condition(std::string(column) + kOps[b.op], b.value);
    }
    for (const Query::CatalogText& c : query.catalogs) catalogCondition(db, sql, id, c, likePattern(c.text));
    for (const Query::Own own : query.own) {
        sql.condition(ownFileCondition(own));
        // The condition binds no value and so uses the overload that leaves needsEntry alone.
        // Without this line the join could be missing while the text reads e.file.
        sql.needsEntry = true;
    }
    return sql;
}

// The e. and c. columns must be in the caller's FROM: Sql::from joins entries only when needed and
// catalogs only through extraJoin.
std::string orderBy(Order order, bool reverse, const char* id) {
    const char* down = reverse ? " ASC" : " DESC";
    const char* up = reverse ? " DESC" : " ASC";
    // Reversing turns the ties round as well: dates run newest first with ids ascending, or oldest
    // first with ids descending.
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
