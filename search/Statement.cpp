// One prepared statement, its values bound.
#include "search/Statement.h"

namespace search {

// A throw here skips the destructor, but nothing leaks: SQLite leaves stmt_ null when preparing
// fails.
Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) throw DatabaseError{rc, sqlite3_errmsg(db)};
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int i, const Value& v) {
    int rc;
    if (const auto* s = std::get_if<std::string>(&v)) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so v may be a temporary. Parameters
        // count from 1, columns from 0.
        rc = sqlite3_bind_text(stmt_, i, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* n = std::get_if<long long>(&v)) {
        rc = sqlite3_bind_int64(stmt_, i, *n);
    } else {
        rc = sqlite3_bind_null(stmt_, i);
    }
    if (rc != SQLITE_OK) throw DatabaseError{rc, sqlite3_errmsg(db_)};
    return *this;
}

Statement& Statement::bindText(int i, const std::string& text) {
    // SQLite keeps only the pointer, so text must be neither a temporary nor changed before
    // reset() drops the binding.
    const int rc = sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) throw DatabaseError{rc, sqlite3_errmsg(db_)};
    return *this;
}

// Every code but a row or the end throws, a busy database included.
bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError{rc, sqlite3_errmsg(db_)};
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old values; clearing them makes a parameter not bound again NULL.
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The text is fetched before its size, since fetching may convert the value and change its
    // byte count. NULL reads as an empty string; isNull() tells them apart.
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string_view Statement::view(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

std::string_view Statement::blob(int column) const {
    const auto* b = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    // SQLite gives a null pointer for an empty blob too, so both it and NULL come back empty.
    return b ? std::string_view(b, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

long long pragmaValue(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    return s.step() ? s.integer(0) : 0;
}

}  // namespace search
