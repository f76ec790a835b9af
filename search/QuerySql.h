#pragma once
// A query made into SQL: the words table's expression, the conditions on
// the entries with the values they bind, and the order asked for.
#include <string>
#include <string_view>
#include <vector>

#include "search/Query.h"
#include "search/Concordance.h"
#include "search/Sqlite.h"
#include "search/Statement.h"

namespace search {

// A full-text phrase: the text in double quotes, its own quotes doubled, so
// nothing in it is ever read as an operator.
std::string phrase(std::string_view text);

// The full-text side of a query, written once: the expressions of the
// words and names tables and the LIKE patterns of file: texts.
struct FullText {
    std::string words;           // every match must meet it, or ""
    // When words ends in the word being typed: that word as typed (prefix),
    // its column ("" for all) and the expression of the words before it
    // (wordsBefore, or ""). The index may look the prefix up among the words
    // it holds and ask for those instead.
    std::string prefix, prefixColumn, wordsBefore;
    int phrasesBefore = 0;       // the phrases of wordsBefore
    std::string excludedWords;   // no match may meet it, or ""
    // file: texts, each found anywhere in the file name: a LIKE decides; for
    // texts of three characters and more the trigram table finds the
    // candidates first (names: every piece of three characters, or "";
    // how it meets the words: NameFilter).
    std::string names;
    std::vector<std::string> nameLikes;           // wildcards escaped with '\'
    // Whether the names table alone tells the matches of every file: text
    // (namesDecide), so that no LIKE is needed where names is asked for.
    bool namesDecide = false;
    std::vector<std::string> excludedNameLikes;
};

FullText fullTextOf(const Query& q);

// What a search reads of its matches: every one (to count them), every one
// of a range of catalogs (one of several counted at once), or the first ones
// in catalog order (a few thousand at most).
enum class Reading { Every, EveryOfRange, First };

// The pieces of SQL a query makes, and the values they bind, in order.
struct Sql {
    bool fullText = false;
    std::string match;        // the words table's expression, when fullText
    // When the first matches of match are those of either of two, whose
    // first phrasesBefore phrases are the same words (ExpandedWords).
    std::string longMatch, shortMatch;
    int phrasesBefore = 0;
    // Else the names table's expression when file: texts find the matches
    // (each read with its entry when a LIKE on its file name decides), or "".
    std::string names;
    std::string conditions;   // " AND ..." on the entry e (and words)
    std::vector<Value> values;
    bool needsEntry = false;  // conditions read the entry's columns

    void condition(const std::string& text) { conditions += " AND " + text; }
    void condition(const std::string& text, Value value, bool onEntry = true) {
        conditions += " AND " + text;
        values.push_back(std::move(value));
        needsEntry = needsEntry || onEntry;
    }
    const char* id() const { return fullText ? "words.rowid" : names.empty() ? "e.id" : "names.rowid"; }

    // FROM and WHERE for the matches of match (or of names, or of every
    // entry); join: how the entries are joined to the words or the names
    // (" LEFT JOIN" keeps a match whose entry is missing, to be told as damage).
    std::string from(const std::string& extraJoin = {}, const char* join = " JOIN") const {
        std::string text;
        if (fullText) {
            text = " FROM words";
            if (needsEntry || !extraJoin.empty()) text += std::string(join) + " entries e ON e.id = words.rowid";
            text += extraJoin + " WHERE words MATCH ?";
        } else if (!names.empty()) {
            // CROSS: the names in id order first, so the first ones found end the search.
            text = " FROM names";
            if (needsEntry || !extraJoin.empty())
                text += std::string(std::string(join) == " JOIN" ? " CROSS JOIN" : join) + " entries e ON e.id = names.rowid";
            text += extraJoin + " WHERE names MATCH ?";
        } else {
            text = " FROM entries e" + extraJoin + " WHERE 1";
        }
        return text + conditions;
    }
    // Binds match (or names, when they find the matches) and the conditions'
    // values from 1 on; the next free index.
    int bind(Statement& s, const std::string& expression) const {
        int i = 1;
        if (fullText) s.bind(i++, expression);
        else if (!names.empty()) s.bind(i++, names);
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
