// Where the index lives: its file opened, checked, set aside when damaged, or memory.
#include "search/Store.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "search/Schema.h"
#include "search/Statement.h"

namespace search {

namespace {

constexpr const char* kDatabaseName = "search.sqlite";

// A database file shorter than its own header says it is lost pages at its end.
bool looksTruncated(sqlite3* db, const std::string& path) {
    std::error_code ec;
    const auto wal = std::filesystem::file_size(path + "-wal", ec);
    if (!ec && wal > 0) return false;   // the newest pages may live in the log
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    const long long pages = pragmaValue(db, "PRAGMA page_count");
    const long long pageSize = pragmaValue(db, "PRAGMA page_size");
    return static_cast<long long>(size) < pages * pageSize;
}

std::string defaultCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/morlevix";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.cache/morlevix";
    return {};
}

}  // namespace

Store::Store(std::string cacheDir, NoteSink noted) : cacheDir_(std::move(cacheDir)), noted_(std::move(noted)) {
    open();
}

Store::~Store() { close(); }

void Store::close() {
    std::lock_guard lock(mutex_);
    closeConnection(db_);
}

Store::Where Store::where() const {
    std::lock_guard lock(mutex_);
    return {memory_, db_ != nullptr, path_, generation_};
}

void Store::goToMemory(const std::string& why) {
    closeConnection(db_);
    memory_ = true;
    path_.clear();
    int rc;
    db_ = openConnection(":memory:", rc);
    ++generation_;
    if (db_) {
        try {
            tuneConnection(db_, true);
            ensureSchema(db_);
        } catch (const DatabaseError&) {
        }
    }
    noted_(why);
}

// Moves a damaged database (and its log) out of the way; false when it
// could not be moved.
bool Store::setAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string aside = path_ + ".bad";
    fs::remove_all(aside, ec);
    fs::rename(path_, aside, ec);
    if (ec) return false;
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    return true;
}

Store::Opened Store::tryOpen() {
    int rc;
    db_ = openConnection(path_, rc);
    ++generation_;
    if (!db_) return Opened::Failed;
    try {
        tuneConnection(db_, false);
        const Schema schema = ensureSchema(db_);
        if (schema != Schema::Ready || looksTruncated(db_, path_)) {
            closeConnection(db_);
            return schema == Schema::Outdated ? Opened::Outdated : Opened::Damaged;
        }
        return Opened::Ok;
    } catch (const DatabaseError& e) {
        closeConnection(db_);
        return isDamage(e.code) ? Opened::Damaged : Opened::Failed;
    }
}

void Store::open() {
    namespace fs = std::filesystem;
    if (cacheDir_.empty()) cacheDir_ = defaultCacheDir();
    if (cacheDir_.empty()) {
        goToMemory("The search index is kept in memory: there is no home folder for its cache.");
        return;
    }
    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    if (!fs::is_directory(cacheDir_, ec) || ::access(cacheDir_.c_str(), W_OK | X_OK) != 0) {
        goToMemory("The search index is kept in memory for this run: " + cacheDir_ +
                   " cannot be written.");
        return;
    }
    path_ = cacheDir_ + "/" + kDatabaseName;
    bool setAsideOnce = false;
    if (fs::is_directory(fs::symlink_status(path_, ec))) {
        if (!setAside()) {
            goToMemory("The search index is kept in memory for this run: " + path_ +
                       " is a folder that cannot be moved.");
            return;
        }
        setAsideOnce = true;
    }
    Opened opened = tryOpen();
    // An index of an older layout is only a cache: built anew, nothing said.
    if (opened == Opened::Outdated) {
        if (setAside()) opened = tryOpen();
    }
    if (opened == Opened::Damaged) {
        if (!setAside()) {
            goToMemory("The search index is kept in memory for this run: the damaged " + path_ +
                       " cannot be moved.");
            return;
        }
        setAsideOnce = true;
        opened = tryOpen();
    }
    if (opened != Opened::Ok) {
        goToMemory("The search index is kept in memory for this run: " + path_ + " cannot be used.");
        return;
    }
    if (setAsideOnce) noted_("The search index was damaged; it was set aside as " + path_ + ".bad and is built anew.");
}

// A database found damaged while in use: set aside and started anew.
void Store::rebuildDamaged() {
    if (memory_) {
        goToMemory("The search index in memory was damaged and is built anew.");
        return;
    }
    closeConnection(db_);
    if (!setAside() || tryOpen() != Opened::Ok) {
        closeConnection(db_);
        goToMemory("The search index is kept in memory for this run: " + path_ + " cannot be used.");
        return;
    }
    noted_("The search index was damaged; it was set aside as " + path_ + ".bad and is built anew.");
}

}  // namespace search
