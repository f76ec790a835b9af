#pragma once
// The connection a pass writes on, kept between passes: a pass that writes
// one changed catalog finds the pages of the tables' upper levels in its
// cache rather than reading them again, and pays no opening. One pass at a
// time holds it; a pass that finds it taken, or kept for another opening of
// the index, opens one of its own.
#include <mutex>
#include <string>

#include "search/Sqlite.h"

namespace search {

class PassConnection {
public:
    PassConnection() = default;
    ~PassConnection();
    PassConnection(const PassConnection&) = delete;
    PassConnection& operator=(const PassConnection&) = delete;

    // The kept connection to the database at path of that opening of the
    // store, or a new one; logPages is told the log's length at each commit
    // (the caller copies the log back). Throws DatabaseError.
    sqlite3* take(const std::string& path, int generation, int* logPages);
    // Keeps db for the next pass, or closes it when one is kept already.
    void giveBack(sqlite3*& db, const std::string& path, int generation);
    // Closes the kept connection, the store being at path in that opening.
    void close(const std::string& path, int generation);

private:
    std::mutex mutex_;
    sqlite3* kept_ = nullptr;
    std::string path_;
    int generation_ = 0;
};

}  // namespace search
