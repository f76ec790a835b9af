// The pass's connection, opened, tuned, kept and handed out.
#include "search/PassConnection.h"

#include "search/Schema.h"

namespace search {

namespace {

int noteLogPages(void* pages, sqlite3*, const char*, int inLog) {
    *static_cast<int*>(pages) = inLog;
    return SQLITE_OK;
}

}  // namespace

PassConnection::~PassConnection() { closeConnection(kept_); }

void PassConnection::close(const std::string& path, int generation) {
    std::lock_guard lock(mutex_);
    if (!kept_) return;
    // The last connection to close copies the log back and removes it, by
    // its name: only when that name is still its database's log, not one of
    // a file opened since in the place of one set aside.
    if (path_ == path && generation_ == generation)
        sqlite3_db_config(kept_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    closeConnection(kept_);
}

sqlite3* PassConnection::take(const std::string& path, int generation, int* logPages) {
    sqlite3* db = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (kept_ && (path_ != path || generation_ != generation)) closeConnection(kept_);
        std::swap(db, kept_);
    }
    if (!db) {
        int rc;
        db = openConnection(path, rc);
        if (!db) throw DatabaseError{rc, sqlite3_errstr(rc)};
        try {
            tuneConnection(db, false);
        } catch (const DatabaseError&) {
            closeConnection(db);
            throw;
        }
        // The log is copied back by the pass once its end is told, not
        // within the commit that grows it or as the connection closes.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_wal_hook(db, noteLogPages, logPages);
    return db;
}

void PassConnection::giveBack(sqlite3*& db, const std::string& path, int generation) {
    if (!db) return;
    sqlite3_wal_hook(db, nullptr, nullptr);
    std::lock_guard lock(mutex_);
    if (kept_) {
        closeConnection(db);
        return;
    }
    kept_ = db;
    db = nullptr;
    path_ = path;
    generation_ = generation;
}

}  // namespace search
