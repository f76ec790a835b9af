#pragma once
// A query made into SQL: the words table's expression, the conditions on
// the entries with the values they bind, and the order asked for.
#include <string>
#include <vector>

#include "search/PrefixExpansion.h"
#include "search/Query.h"
#include "search/SearchIndex.h"
#include "search/Sqlite.h"
#include "search/Statement.h"

namespace search {

// The pieces of SQL a query makes, and the values they bind, in order.
struct Sql {
    bool fullText = false;
    std::string match;        // the words table's expression, when fullText
    std::string conditions;   // " AND ..." on the entry e (and words)
    std::vector<Value> values;
    bool needsEntry = false;  // conditions read the entry's columns

    void condition(const std::string& text) { conditions += " AND " + text; }
    void condition(const std::string& text, Value value, bool onEntry = true) {
        conditions += " AND " + text;
        values.push_back(std::move(value));
        needsEntry = needsEntry || onEntry;
    }
    const char* id() const { return fullText ? "words.rowid" : "e.id"; }

    // FROM and WHERE for the matches of match (or of every entry).
    std::string from(const std::string& extraJoin = {}) const {
        std::string text = fullText ? " FROM words" : " FROM entries e";
        if (fullText && (needsEntry || !extraJoin.empty())) text += " JOIN entries e ON e.id = words.rowid";
        text += extraJoin;
        text += fullText ? " WHERE words MATCH ?" : " WHERE 1";
        return text + conditions;
    }
    // Binds match (when there is one) and the conditions' values from 1 on;
    // the next free index.
    int bind(Statement& s, const std::string& expression) const {
        int i = 1;
        if (fullText) s.bind(i++, expression);
        for (const Value& v : values) s.bind(i++, v);
        return i;
    }
};

// The SQL of q's matches; deadRows: the index holds rows of catalogs
// indexed again, which no match may be.
Sql matching(sqlite3* db, const Query& q, bool deadRows, Reading reading);

// ORDER BY for order, ties in id order.
std::string orderBy(Order order, bool reverse, const char* id);

}  // namespace search
