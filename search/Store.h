#pragma once
// Where the index lives: the cache folder with one database file for each
// catalogs folder (named by a hash of the folder's real path, which the file
// holds and is checked against), opened with the truncation check; a damaged
// or outdated file set aside and built anew, the index kept in memory when no
// file can serve; and the note that tells the user of such a state. Holds the
// main connection and the lock on it.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "search/Sqlite.h"

namespace search {

class Store {
public:
    using NoteSink = std::function<void(const std::string&)>;

    // The index's cache in cacheDir (empty: $XDG_CACHE_HOME/morlevix, else
    // ~/.cache/morlevix), made with mode 0700; noted hears every lasting note
    // on a bad state. No folder's index is open until useFolder().
    Store(std::string cacheDir, NoteSink noted);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens the index of the catalogs folder directory, unless it is the one
    // open; takes mutex(). Waits while another viewer makes that file.
    void useFolder(const std::string& directory);

    // Guards the main connection and where the index lives, for any thread.
    std::mutex& mutex() const { return mutex_; }
    // The main connection, or null; with mutex() held.
    sqlite3* connection() const { return db_; }
    // A database found damaged while in use: set aside and started anew;
    // with mutex() held.
    void rebuildDamaged();
    // The file cannot take the index whole (a full disk): the index of this
    // run lives in memory from now on, and the note says why; with mutex() held.
    void goToMemory(const std::string& why);

    struct Where {
        bool memory = false;
        bool open = false;       // a main connection is there
        std::string path;        // "" in memory
        std::string folder;      // the catalogs folder's real path, "" before useFolder()
        int generation = 0;      // a new one at every opening
    };
    // Where the index lives now; takes mutex().
    Where where() const;

    // Searches waiting for or holding the main connection: a count in
    // memory, on that connection itself, gives way to them.
    std::atomic<int>& searchesWaiting() { return searchesWaiting_; }

    void close();

private:
    enum class Opened { Ok, Damaged, Outdated, Failed, OtherFolder };

    void prepareCache();
    void openFolder();
    void openFile();
    void toMemory(const std::string& why);
    bool setAside();
    Opened tryOpen();

    std::string cacheDir_, path_;   // path_ "" while in memory; changed under mutex_
    std::string folder_;            // under mutex_
    std::string cacheProblem_;      // why no file can serve this run, or ""
    bool memory_ = false;           // changed under mutex_
    int generation_ = 0;            // under mutex_
    NoteSink noted_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::atomic<int> searchesWaiting_{0};
};

}  // namespace search
