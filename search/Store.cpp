// Where the index lives: a file for each catalogs folder, opened, checked,
// set aside when damaged, or memory.
#include "search/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "search/Schema.h"
#include "search/Statement.h"
#include "search/TurnLock.h"

namespace search {

namespace {

// The one file of the versions that kept every folder in one index: removed
// once, since it only ever held the folder searched last.
constexpr const char* kOldDatabaseName = "search.sqlite";
// Files of folders whose hashes clash take the next name; past these the
// index of the folder lives in memory.
constexpr int kNamesPerHash = 8;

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

// The folder's real path: links and dots resolved, so one folder has one
// index whatever way it is named.
std::string realFolder(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path real = fs::canonical(directory, ec);
    if (ec) real = fs::weakly_canonical(fs::absolute(directory, ec), ec);
    std::string text = real.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// FNV-1a: a stable name from the path's bytes; clashes are told apart inside.
std::string hashName(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char hex[] = "0123456789abcdef";
    std::string name(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) name[static_cast<std::size_t>(i)] = hex[hash & 0xF];
    return name;
}

// Failures of the file's own content; any other failure is of the place
// (rights, a full disk, another viewer) and does not make the file damaged.
bool isUnusable(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_NOMEM: case SQLITE_IOERR: case SQLITE_FULL:
        case SQLITE_CANTOPEN: case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

// A new database file, made private before the library makes it as it would.
void makePrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

Store::Store(std::string cacheDir, NoteSink noted) : cacheDir_(std::move(cacheDir)), noted_(std::move(noted)) {
    prepareCache();
}

Store::~Store() { close(); }

void Store::close() {
    std::lock_guard lock(mutex_);
    closeConnection(db_);
}

Store::Where Store::where() const {
    std::lock_guard lock(mutex_);
    return {memory_, db_ != nullptr, path_, folder_, generation_};
}

void Store::prepareCache() {
    namespace fs = std::filesystem;
    if (cacheDir_.empty()) cacheDir_ = defaultCacheDir();
    if (cacheDir_.empty()) {
        toMemory("The search index is kept in memory: there is no home folder for its cache.");
        return;
    }
    std::error_code ec;
    fs::create_directories(fs::path(cacheDir_).parent_path(), ec);
    if (::mkdir(cacheDir_.c_str(), 0700) != 0 && errno != EEXIST) ec.assign(errno, std::generic_category());
    if (!fs::is_directory(cacheDir_, ec) || ::access(cacheDir_.c_str(), W_OK | X_OK) != 0) {
        toMemory("The search index is kept in memory for this run: " + cacheDir_ + " cannot be written.");
        return;
    }
    const std::string old = cacheDir_ + "/" + kOldDatabaseName;
    if (fs::is_regular_file(fs::symlink_status(old, ec))) {
        for (const char* suffix : {"", "-wal", "-shm", ".bad"}) fs::remove(old + suffix, ec);
    }
}

void Store::useFolder(const std::string& directory) {
    const std::string folder = realFolder(directory);
    std::lock_guard lock(mutex_);
    if (folder == folder_ && db_) return;
    folder_ = folder;
    openFolder();
}

// A memory index of its own for each folder, with the note that says why.
void Store::toMemory(const std::string& why) {
    cacheProblem_ = why;
    goToMemory(why);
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
    makePrivateFile(path_);
    db_ = openConnection(path_, rc);
    ++generation_;
    if (!db_) return isUnusable(rc) ? Opened::Damaged : Opened::Failed;
    try {
        tuneConnection(db_, false);
        const Schema schema = ensureSchema(db_);
        if (schema != Schema::Ready || looksTruncated(db_, path_)) {
            closeConnection(db_);
            return schema == Schema::Outdated ? Opened::Outdated : Opened::Damaged;
        }
        if (!claimFolder(db_, folder_)) {
            closeConnection(db_);
            return Opened::OtherFolder;
        }
        return Opened::Ok;
    } catch (const DatabaseError& e) {
        closeConnection(db_);
        return isUnusable(e.code) ? Opened::Damaged : Opened::Failed;
    }
}

void Store::openFolder() {
    closeConnection(db_);
    if (!cacheProblem_.empty()) {
        goToMemory(cacheProblem_);
        return;
    }
    memory_ = false;
    const std::string base = cacheDir_ + "/folder-" + hashName(folder_);
    for (int n = 1; n <= kNamesPerHash; ++n) {
        path_ = base + (n > 1 ? "-" + std::to_string(n) : "") + ".sqlite";
        // Two viewers opening a new file at once: one makes the tables, the
        // other finds them made.
        TurnLock turns(path_ + ".lock");
        static const std::atomic<bool> never{false};
        TurnHeld opening(&turns, TurnLock::Turn::Opening, turns.take(TurnLock::Turn::Opening, never));
        openFile();
        if (db_ || memory_) return;
    }
    goToMemory("The search index is kept in memory for this run: no file in " + cacheDir_ +
               " is free for " + folder_ + ".");
}

// Opens path_: the folder's index, a new memory one, or nothing when the
// file is another folder's.
void Store::openFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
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
    if (opened == Opened::OtherFolder) return;
    if (opened != Opened::Ok) {
        goToMemory("The search index is kept in memory for this run: " + path_ + " cannot be used.");
        return;
    }
    noted_(setAsideOnce ? "The search index was damaged; it was set aside as " + path_ + ".bad and is built anew."
                        : "");
}

// A database found damaged while in use: set aside and started anew.
void Store::rebuildDamaged() {
    if (memory_) {
        goToMemory(cacheProblem_.empty() ? "The search index in memory was damaged and is built anew."
                                         : cacheProblem_);
        return;
    }
    closeConnection(db_);
    TurnLock turns(path_ + ".lock");
    static const std::atomic<bool> never{false};
    TurnHeld opening(&turns, TurnLock::Turn::Opening, turns.take(TurnLock::Turn::Opening, never));
    if (!setAside() || tryOpen() != Opened::Ok) {
        closeConnection(db_);
        goToMemory("The search index is kept in memory for this run: " + path_ + " cannot be used.");
        return;
    }
    noted_("The search index was damaged; it was set aside as " + path_ + ".bad and is built anew.");
}

}  // namespace search
