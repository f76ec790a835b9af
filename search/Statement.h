#pragma once
// One prepared SQL statement, finalized with its object; every failure
// throws DatabaseError. Values are bound, never written into the text.
#include <optional>
#include <string>
#include <string_view>

#include "search/Sqlite.h"

namespace search {

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const Value& v);
    // A text that stays in place until the statement is reset: not copied.
    Statement& bindText(int i, const std::string& text);
    template <class T>
    Statement& bindOptional(int i, const std::optional<T>& v) {
        return v ? bind(i, static_cast<long long>(*v)) : bind(i, nullptr);
    }
    // True while there is a row.
    bool step();
    void run() {
        step();
        reset();
    }
    void reset();
    long long integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string text(int column) const;
    // The same text in place, valid until the next step or reset: read into
    // a string that is kept, it costs no allocation a row.
    std::string_view view(int column) const;
    // A blob in place, valid as view() is.
    std::string_view blob(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The first column of the first row of sql, or 0 without a row.
long long pragmaValue(sqlite3* db, const char* sql);

}  // namespace search
