// The SQLite wrappers' free parts: the error, opening, running a text of SQL, FTS5.
#include "search/Sqlite.h"

#include <atomic>

namespace search {

namespace {

constexpr int kBusyMilliseconds = 5000;

std::atomic<void (*)(sqlite3*)> openingSeam{nullptr};

}  // namespace

bool isDamage(int code) {
    // The low byte of an extended code is its primary code, so both kinds match: 267 & 0xFF is 11,
    // SQLITE_CORRUPT.
    code &= 0xFF;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

sqlite3* openConnection(const std::string& where, int& rc) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(where.c_str(), &db,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it must still be closed; rc
        // keeps the reason.
        closeConnection(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    if (auto* seam = openingSeam.load(); seam && where != ":memory:") seam(db);
    return db;
}

void setOpeningSeam(void (*seam)(sqlite3* db)) { openingSeam = seam; }

// Takes the pointer by reference and nulls it, so closing twice does nothing.
void closeConnection(sqlite3*& db) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

void execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The error copies the text before it is freed; without a message the code's general text
        // stands in.
        DatabaseError error{rc, message ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        throw error;
    }
}

fts5_api* ftsOf(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError{sqlite3_errcode(db), "FTS5 is missing"};
    // FTS5 writes its interface's address into api during the step, and only if this type name
    // matches exactly; otherwise api stays null and the check below throws.
    sqlite3_bind_pointer(stmt, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (!api) throw DatabaseError{SQLITE_ERROR, "FTS5 is missing"};
    return api;
}

}  // namespace search
