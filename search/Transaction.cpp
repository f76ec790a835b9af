// A transaction of its own, or one that joins the transaction open.
#include "search/Transaction.h"

namespace search {

Transaction::Transaction(sqlite3* db) : db_(db), own_(true) { execute(db, "BEGIN IMMEDIATE"); }

Transaction::Transaction(sqlite3* db, Joining) : db_(nullptr), own_(sqlite3_get_autocommit(db) != 0) {
    if (!own_) return;
    execute(db, "BEGIN IMMEDIATE");
    db_ = db;
}

Transaction::Transaction(sqlite3* db, Reading) : db_(db), own_(true) { execute(db, "BEGIN DEFERRED"); }

Transaction::~Transaction() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    if (!db_) return;
    execute(db_, "COMMIT");
    db_ = nullptr;
}

}  // namespace search
