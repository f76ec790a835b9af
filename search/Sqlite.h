#pragma once
// The SQLite wrappers' free parts: the one error type a failed call throws,
// a value to bind, opening and closing a connection, running a text of SQL,
// and a connection's FTS5 interface.
#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <variant>

namespace search {

// A failed statement: its code travels up to the pass or the search that ran it.
struct DatabaseError {
    int code;
    std::string message;
};

// True for the codes of a damaged file, which is set aside and built anew.
bool isDamage(int code);

using Value = std::variant<std::string, long long, std::nullptr_t>;

// Null when the file cannot be opened; rc says why. Another viewer's
// writing is waited for a while before a statement gives up.
sqlite3* openConnection(const std::string& where, int& rc);
void closeConnection(sqlite3*& db);
// For tests: run on every connection to a file as it opens (a page limit
// plays a full disk); null for none.
void setOpeningSeam(void (*seam)(sqlite3* db));

void execute(sqlite3* db, const char* sql);

fts5_api* ftsOf(sqlite3* db);

}  // namespace search
