#pragma once
// A transaction that rolls back unless it was committed; or one that joins
// the transaction the caller holds open, whose commit then counts.
#include "search/Sqlite.h"

namespace search {

class Transaction {
public:
    enum Joining { unlessOneIsOpen };
    enum Reading { forReading };

    explicit Transaction(sqlite3* db);
    // A transaction of its own, unless the caller holds one open (a pass
    // writing many catalogs in one): then it does nothing.
    Transaction(sqlite3* db, Joining);
    // A read transaction: its statements share one snapshot.
    Transaction(sqlite3* db, Reading);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Whether this object began the transaction.
    bool own() const { return own_; }

private:
    sqlite3* db_;
    bool own_;
};

}  // namespace search
