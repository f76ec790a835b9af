#pragma once
// Where the index lives: the cache folder and its database file, opened with
// the truncation check; a damaged or outdated file set aside and built anew,
// the index kept in memory when no file can serve; and the note that tells
// the user of such a state. Holds the main connection and the lock on it.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "search/Sqlite.h"

namespace search {

class Store {
public:
    using NoteSink = std::function<void(const std::string&)>;

    // Opens the index in cacheDir (empty: $XDG_CACHE_HOME/morlevix, else
    // ~/.cache/morlevix); noted hears every lasting note on a bad state.
    Store(std::string cacheDir, NoteSink noted);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Guards the main connection and where the index lives, for any thread.
    std::mutex& mutex() const { return mutex_; }
    // The main connection, or null; with mutex() held.
    sqlite3* connection() const { return db_; }
    // A database found damaged while in use: set aside and started anew;
    // with mutex() held.
    void rebuildDamaged();

    struct Where {
        bool memory = false;
        bool open = false;       // a main connection is there
        std::string path;        // "" in memory
        int generation = 0;      // a new one at every opening
    };
    // Where the index lives now; takes mutex().
    Where where() const;

    // Searches waiting for or holding the main connection: a count in
    // memory, on that connection itself, gives way to them.
    std::atomic<int>& searchesWaiting() { return searchesWaiting_; }

    void close();

private:
    enum class Opened { Ok, Damaged, Outdated, Failed };

    void open();
    void goToMemory(const std::string& why);
    bool setAside();
    Opened tryOpen();

    std::string cacheDir_, path_;   // path_ "" while in memory; changed under mutex_
    bool memory_ = false;           // changed under mutex_
    int generation_ = 0;            // under mutex_
    NoteSink noted_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::atomic<int> searchesWaiting_{0};
};

}  // namespace search
