#include "search/SearchIndex.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <variant>

#include "catalog/CatalogDirectory.h"
#include "catalog/CatalogHeader.h"
#include "catalog/CatalogValues.h"
#include "catalog/TCatalog.h"
#include "search/ListeningTokenizer.h"
#include "search/Query.h"
#include "search/QueryTokenizer.h"
#include "search/Schema.h"
#include "search/SqlFunctions.h"
#include "search/Statement.h"
#include "search/Transaction.h"
#include "support/Alert.h"
#include "support/DisplayText.h"
#include "support/FileOf.h"

namespace search {

namespace {

constexpr const char* kDatabaseName = "search.sqlite";

// Dead rows are cleared out once there are more of them than living ones
// (and at least this many).
constexpr long long kDeadRowsBeforeRebuild = 20000;

// A pass on a connection of its own commits after about this many entries.
constexpr long kEntriesPerTransaction = 50000;

int quietAlert(const char*, const char*, unsigned) { return alert::kIdOk; }

std::string trimmed(const char* text) { return displayUtf8(catalogvalue::trimmed(text ? text : "")); }

struct Stamp {
    long long size = 0, mtime = 0, inode = 0;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{static_cast<long long>(st.st_size),
                 static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                 static_cast<long long>(st.st_ino)};
}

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

std::string withSeparator(std::string directory) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

enum class Kind { Catalog, NotACatalog, Unreadable };

// The catalog's title by the directory scan's rules, or why there is none.
Kind headerOf(const std::string& path, const std::string& name, std::string& title) {
    FileOf<char> reader(path.c_str());
    reader.open("r");
    if (!reader.isopen()) return Kind::Unreadable;
    std::optional<std::string> known = catalogheader::readTitle(reader, name);
    if (!known) return Kind::NotACatalog;
    title = std::move(*known);
    return Kind::Catalog;
}

struct StoredCatalog {
    long long id;
    Stamp stamp;
};

// One entry's row texts, trimmed and decoded, and its sortable values.
struct PreparedEntry {
    std::string owner, file, title, keywords, description, date, downloads, bytes;
    std::optional<long> datekey;
    std::optional<long long> downloadCount, totalBytes;
};

// A catalog read and made into rows, ready to be written: the reading
// needs no database, so a pass does it on a thread of its own while the
// writer writes the catalog before.
struct PreparedCatalog {
    std::string path;
    std::optional<Stamp> stamp;
    Kind kind = Kind::Unreadable;
    std::string title;
    long count = 0;                       // entries in the file, also those not indexed
    std::vector<PreparedEntry> entries;   // in file order, at most kPlacesPerCatalog
};

// Reads one catalog with the catalog parser.
PreparedCatalog prepareCatalog(const std::string& path, const std::string& name, const std::optional<Stamp>& stamp) {
    PreparedCatalog prepared;
    prepared.path = path;
    prepared.stamp = stamp;
    prepared.kind = stamp ? headerOf(path, name, prepared.title) : Kind::Unreadable;
    if (prepared.kind != Kind::Catalog) return prepared;
    TCatalog catalog(prepared.title.c_str(), path.c_str());
    // A catalog without a first entry is opened and holds none.
    if (!catalog.open(0, nullptr) && !catalog.isOpen()) {
        prepared.kind = Kind::Unreadable;
        return prepared;
    }
    OwnList<CatalogEntry>& list = catalog.entries();
    prepared.count = list.count();
    prepared.entries.reserve(static_cast<std::size_t>(std::min<long long>(prepared.count, kPlacesPerCatalog)));
    // The list holds the file's last entry first.
    long place = 0;
    for (list.tolast(); !list.offleft() && place < kPlacesPerCatalog; list.toleft(), ++place) {
        const CatalogEntry& e = *list.item();
        PreparedEntry& row = prepared.entries.emplace_back();
        row.owner = trimmed(e.owner());
        row.file = trimmed(e.filename());
        row.title = trimmed(e.title());
        row.keywords = trimmed(e.keywords());
        row.description = displayUtf8(e.description().text());
        row.date = trimmed(e.dateUploaded());
        row.downloads = trimmed(e.downloadCount());
        row.bytes = trimmed(e.totalBytes());
        row.datekey = catalogvalue::sortableDate(row.date);
        row.downloadCount = catalogvalue::number(row.downloads);
        row.totalBytes = catalogvalue::number(row.bytes);
    }
    return prepared;
}

// Reads the catalogs a pass writes, in their order, on a thread of its own,
// a little ahead of the writer.
class ReadAhead {
public:
    struct Job {
        std::string path, name;
        std::optional<Stamp> stamp;
    };

    ReadAhead(std::vector<Job> jobs, const std::atomic<bool>& cancel)
        : jobs_(std::move(jobs)), cancel_(cancel), thread_([this] { read(); }) {}
    ~ReadAhead() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next catalog, in the jobs' order; nothing once the pass is cancelled.
    std::optional<PreparedCatalog> next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
        if (ready_.empty()) {
            if (failure_) std::rethrow_exception(failure_);
            return std::nullopt;
        }
        PreparedCatalog catalog = std::move(ready_.front());
        ready_.pop_front();
        waiting_ -= static_cast<long>(catalog.entries.size()) + 1;
        changed_.notify_all();
        return catalog;
    }

private:
    // Entries read and not yet written, beyond one catalog.
    static constexpr long kAhead = 20000;

    void read() {
        alert::ThreadHandler quiet(&quietAlert);
        try {
            for (const Job& job : jobs_) {
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return stopping_ || cancel_ || waiting_ < kAhead; });
                    if (stopping_ || cancel_) break;
                }
                PreparedCatalog catalog = prepareCatalog(job.path, job.name, job.stamp);
                std::lock_guard lock(mutex_);
                waiting_ += static_cast<long>(catalog.entries.size()) + 1;
                ready_.push_back(std::move(catalog));
                changed_.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }

    const std::vector<Job> jobs_;
    const std::atomic<bool>& cancel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PreparedCatalog> ready_;
    long waiting_ = 0;
    bool stopping_ = false, finished_ = false;
    std::exception_ptr failure_;
    std::thread thread_;   // last: started once the rest is made
};

}  // namespace

struct SearchIndex::Impl {
    std::string cacheDir, dbPath;   // dbPath "" while in memory; both changed under dbMutex
    bool memory = false;            // changed under dbMutex
    std::string note;               // the lasting note on a bad state; under statusMutex

    mutable std::mutex dbMutex;     // guards db, and its use by any thread
    sqlite3* db = nullptr;

    mutable std::mutex statusMutex;
    Status status;

    std::mutex workMutex;
    std::condition_variable workChanged;
    std::thread worker;
    bool pending = false, running = false, stopping = false;
    std::string pendingDirectory;
    std::atomic<bool> cancel{false};

    // Which database db is: a new one on every opening (a damaged one set
    // aside, the index gone to memory), for the counting connection to follow.
    int generation = 0;             // under dbMutex
    // Searches waiting for or holding dbMutex: a count in memory, on db
    // itself, gives way to them.
    std::atomic<int> findsWaiting{0};

    // The count of every match, on a thread of its own; only the newest
    // ticket asked for is counted, older ones are interrupted.
    struct Counting {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::thread thread;
        bool stopping = false;
        std::uint64_t asked = 0;          // the newest ticket
        std::string query;                // its query; "" when cancelled
        std::uint64_t finished = 0;       // the ticket of result
        MatchCount result;
        std::atomic<std::uint64_t> newest{0};   // asked, for the count's progress handler
    } counting;

    Results find(const std::string& query, Order order, bool reverse, long limit, bool countEvery);
    void countLoop();
    std::optional<MatchCount> countNow(std::uint64_t ticket, const std::string& text, sqlite3*& conn,
                                       int& connGeneration);

    // --- opening ---------------------------------------------------------

    void setNote(const std::string& text) {
        std::lock_guard lock(statusMutex);
        note = text;
        status.note = text;
    }

    void goToMemory(const std::string& why) {
        closeConnection(db);
        memory = true;
        dbPath.clear();
        int rc;
        db = openConnection(":memory:", rc);
        ++generation;
        if (db) {
            try {
                tuneConnection(db, true);
                ensureSchema(db);
            } catch (const DatabaseError&) {
            }
        }
        setNote(why);
    }

    // Moves a damaged database (and its log) out of the way; false when it
    // could not be moved.
    bool setAside() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const std::string aside = dbPath + ".bad";
        fs::remove_all(aside, ec);
        fs::rename(dbPath, aside, ec);
        if (ec) return false;
        fs::remove(dbPath + "-wal", ec);
        fs::remove(dbPath + "-shm", ec);
        return true;
    }

    enum class Opened { Ok, Damaged, Outdated, Failed };

    Opened tryOpen() {
        int rc;
        db = openConnection(dbPath, rc);
        ++generation;
        if (!db) return Opened::Failed;
        try {
            tuneConnection(db, false);
            const Schema schema = ensureSchema(db);
            if (schema != Schema::Ready || looksTruncated(db, dbPath)) {
                closeConnection(db);
                return schema == Schema::Outdated ? Opened::Outdated : Opened::Damaged;
            }
            return Opened::Ok;
        } catch (const DatabaseError& e) {
            closeConnection(db);
            return isDamage(e.code) ? Opened::Damaged : Opened::Failed;
        }
    }

    void open() {
        namespace fs = std::filesystem;
        if (cacheDir.empty()) cacheDir = defaultCacheDir();
        if (cacheDir.empty()) {
            goToMemory("The search index is kept in memory: there is no home folder for its cache.");
            return;
        }
        std::error_code ec;
        fs::create_directories(cacheDir, ec);
        if (!fs::is_directory(cacheDir, ec) || ::access(cacheDir.c_str(), W_OK | X_OK) != 0) {
            goToMemory("The search index is kept in memory for this run: " + cacheDir +
                       " cannot be written.");
            return;
        }
        dbPath = cacheDir + "/" + kDatabaseName;
        bool setAsideOnce = false;
        if (fs::is_directory(fs::symlink_status(dbPath, ec))) {
            if (!setAside()) {
                goToMemory("The search index is kept in memory for this run: " + dbPath +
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
                goToMemory("The search index is kept in memory for this run: the damaged " + dbPath +
                           " cannot be moved.");
                return;
            }
            setAsideOnce = true;
            opened = tryOpen();
        }
        if (opened != Opened::Ok) {
            goToMemory("The search index is kept in memory for this run: " + dbPath + " cannot be used.");
            return;
        }
        if (setAsideOnce) setNote("The search index was damaged; it was set aside as " + dbPath + ".bad and is built anew.");
    }

    // A database found damaged while in use: set aside and started anew.
    // Called with dbMutex held.
    void rebuildDamaged() {
        if (memory) {
            goToMemory("The search index in memory was damaged and is built anew.");
            return;
        }
        closeConnection(db);
        if (!setAside() || tryOpen() != Opened::Ok) {
            closeConnection(db);
            goToMemory("The search index is kept in memory for this run: " + dbPath + " cannot be used.");
            return;
        }
        setNote("The search index was damaged; it was set aside as " + dbPath + ".bad and is built anew.");
    }

    // --- writing ---------------------------------------------------------

    // Takes a catalog's entries out; its words rows stay behind, dead.
    static void retire(sqlite3* conn, long long catalogId) {
        const long long first = rowId(catalogId, 0), end = rowId(catalogId + 1, 0);
        Statement names(conn,
                        "INSERT INTO names(names, rowid, file) SELECT 'delete', id, file FROM entries "
                        "WHERE id >= ?1 AND id < ?2");
        names.bind(1, first).bind(2, end).run();
        Statement rows(conn, "DELETE FROM entries WHERE id >= ?1 AND id < ?2");
        rows.bind(1, first).bind(2, end).run();
        Statement dead(conn, "INSERT OR REPLACE INTO dead(id, entries) SELECT id, entries FROM catalogs WHERE id = ?1");
        dead.bind(1, catalogId).run();
        Statement gone(conn, "DELETE FROM catalogs WHERE id = ?1");
        gone.bind(1, catalogId).run();
    }

    static void removeCatalog(sqlite3* conn, const std::string& path) {
        Transaction transaction(conn, Transaction::unlessOneIsOpen);
        Statement find(conn, "SELECT id FROM catalogs WHERE path = ?1");
        find.bind(1, path);
        if (find.step()) retire(conn, find.integer(0));
        transaction.commit();
    }

    // Writes one catalog's entries in place of what the index held for it.
    // catalog is null for a file that is no catalog.
    static void storeCatalog(sqlite3* conn, const std::string& path, const Stamp& stamp,
                             const std::string* title, const PreparedCatalog* catalog, Terms* terms) {
        Transaction transaction(conn, Transaction::unlessOneIsOpen);
        // What another viewer may have cleared out before this transaction.
        if (transaction.own() && terms) terms->clear();
        Statement find(conn, "SELECT id, size, mtime, inode FROM catalogs WHERE path = ?1");
        find.bind(1, path);
        if (find.step()) {
            // Another viewer sharing the cache may have been first.
            if (Stamp{find.integer(1), find.integer(2), find.integer(3)} == stamp) {
                transaction.commit();
                return;
            }
            retire(conn, find.integer(0));
        }
        // Never an id whose dead rows are still there.
        const long long id = pragmaValue(conn,
                                         "SELECT max(coalesce((SELECT max(id) FROM catalogs), 0), "
                                         "coalesce((SELECT max(id) FROM dead), 0)) + 1");
        const long count = catalog ? catalog->count : 0;
        Statement row(conn,
                      "INSERT INTO catalogs(id, path, title, size, mtime, inode, entries) "
                      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        row.bind(1, id).bind(2, path);
        row.bind(3, title ? Value(displayUtf8(*title)) : Value(nullptr));
        row.bind(4, stamp.size).bind(5, stamp.mtime).bind(6, stamp.inode).bind(7, static_cast<long long>(count));
        row.run();
        if (catalog) insertEntries(conn, id, *catalog, terms);
        if (catalog && !terms) {
            Statement unlisted(conn, "INSERT OR IGNORE INTO unlisted(id) VALUES(?1)");
            unlisted.bind(1, id).run();
        }
        transaction.commit();
    }

    // Forgets everything.
    static void clearAll(sqlite3* conn) {
        Transaction transaction(conn);
        execute(conn,
                "DELETE FROM entries; DELETE FROM catalogs; DELETE FROM dead; DELETE FROM terms; DELETE FROM unlisted;"
                "INSERT INTO words(words) VALUES('delete-all');"
                "INSERT INTO names(names) VALUES('delete-all');");
        transaction.commit();
    }

    // Copies the words of unlisted catalogs into terms: every word the words
    // table holds, in order, from its own list.
    static void listWords(sqlite3* conn) {
        if (!pragmaValue(conn, "SELECT EXISTS(SELECT 1 FROM unlisted)")) return;
        execute(conn, "CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulary USING fts5vocab(main, words, row)");
        Transaction transaction(conn);
        execute(conn,
                "INSERT INTO terms(term, docs) SELECT term, doc FROM temp.vocabulary WHERE 1 "
                "ON CONFLICT(term) DO UPDATE SET docs = excluded.docs;"
                "DELETE FROM unlisted;");
        transaction.commit();
    }

    // How the words table merges the pieces a transaction writes: not at
    // all while a pass writes much of the index, else sixteen at a time. A
    // level is merged whole, at once, only when it holds 64 pieces: never
    // within the small pass after a large one. Written only when it changes.
    static void setBulkWriting(sqlite3* conn, bool bulk) {
        const long long automerge = bulk ? 0 : 16, crisismerge = 64;
        {
            // Done reading before the writing begins: a read left open
            // would keep the transaction from waiting for another viewer.
            Statement now(conn, "SELECT (SELECT v FROM words_config WHERE k = 'automerge') = ?1 AND "
                                "(SELECT v FROM words_config WHERE k = 'crisismerge') = ?2");
            now.bind(1, automerge).bind(2, crisismerge);
            if (now.step() && now.integer(0)) return;
        }
        Transaction transaction(conn, Transaction::unlessOneIsOpen);
        Statement set(conn, "INSERT INTO words(words, rank) VALUES(?1, ?2)");
        set.bind(1, std::string("automerge")).bind(2, automerge).run();
        set.bind(1, std::string("crisismerge")).bind(2, crisismerge).run();
        transaction.commit();
    }

    // True when the dead rows outweigh the living ones.
    static bool tooManyDead(sqlite3* conn) {
        const long long dead = pragmaValue(conn, "SELECT coalesce(sum(entries), 0) FROM dead");
        return dead >= kDeadRowsBeforeRebuild && dead > pragmaValue(conn, "SELECT count(*) FROM entries");
    }

    // terms null: the catalog's words are left for the pass to list.
    static void insertEntries(sqlite3* conn, long long catalogId, const PreparedCatalog& catalog, Terms* terms) {
        Statement term(conn, "INSERT OR IGNORE INTO terms(term) VALUES(?1)");
        HeardWords heard(terms);
        Statement entry(conn,
                        "INSERT INTO entries(id, owner, file, title, keywords, date, "
                        "datekey, downloads, bytes, dcount, tbytes) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        Statement words(conn,
                        "INSERT INTO words(rowid, title, keywords, file, description, owner) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        Statement names(conn, "INSERT INTO names(rowid, file) VALUES(?1, ?2)");
        // Rows go in by rising id, which keeps the table's pages full; a
        // catalog's rows go into one table after the other, each table's
        // pages and code kept at hand while it is written.
        const auto idOf = [&](std::size_t place) { return rowId(catalogId, static_cast<long long>(place)); };
        const std::vector<PreparedEntry>& rows = catalog.entries;
        for (std::size_t place = 0; place < rows.size(); ++place) {
            const PreparedEntry& e = rows[place];
            entry.bind(1, idOf(place)).bindText(2, e.owner).bindText(3, e.file).bindText(4, e.title);
            entry.bindText(5, e.keywords).bindText(6, e.date).bindOptional(7, e.datekey);
            entry.bindText(8, e.downloads).bindText(9, e.bytes).bindOptional(10, e.downloadCount);
            entry.bindOptional(11, e.totalBytes);
            entry.run();
        }
        for (std::size_t place = 0; place < rows.size(); ++place) {
            const PreparedEntry& e = rows[place];
            words.bind(1, idOf(place)).bindText(2, e.title).bindText(3, e.keywords).bindText(4, e.file);
            words.bindText(5, e.description).bindText(6, e.owner).run();
        }
        for (std::size_t place = 0; place < rows.size(); ++place) names.bind(1, idOf(place)).bindText(2, rows[place].file).run();
        // In order, the terms table's pages are each visited once.
        std::sort(heard.fresh().begin(), heard.fresh().end());
        for (const std::string& word : heard.fresh()) term.bind(1, word).run();
    }

    static std::map<std::string, StoredCatalog> storedCatalogs(sqlite3* conn) {
        std::map<std::string, StoredCatalog> stored;
        Statement s(conn, "SELECT path, id, size, mtime, inode FROM catalogs");
        while (s.step()) stored[s.text(0)] = {s.integer(1), {s.integer(2), s.integer(3), s.integer(4)}};
        return stored;
    }

    // Where a pass writes: the main connection, taken for each step so the
    // searches of other threads go on between them, or a connection of the
    // pass's own.
    struct Writer {
        Impl& impl;
        sqlite3* own = nullptr;
        Terms terms;   // known to be in the terms table
        bool listen = true;   // false: catalogs written go to unlisted
        template <class F>
        auto with(F f) {
            if (own) return f(own);
            std::lock_guard lock(impl.dbMutex);
            if (!impl.db) throw DatabaseError{SQLITE_CANTOPEN, "the search index cannot be opened"};
            return f(impl.db);
        }
    };

    void setProgress(int done, int total) {
        std::lock_guard lock(statusMutex);
        status.done = done;
        status.total = total;
    }

    // Brings the index up to date with directory. On a damaged database it
    // starts once more on a new one.
    void pass(const std::string& directory, bool ownConnection) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                runPass(directory, ownConnection);
                return;
            } catch (const DatabaseError& e) {
                if (!isDamage(e.code)) {
                    std::lock_guard lock(statusMutex);
                    status.note = "The search index could not be brought up to date: " + e.message;
                    return;
                }
                std::lock_guard lock(dbMutex);
                rebuildDamaged();
            }
        }
    }

    void runPass(const std::string& directoryText, bool ownConnection) {
        alert::ThreadHandler quiet(&quietAlert);
        const std::string directory = withSeparator(directoryText);
        const std::vector<std::string> names = catalogdir::candidates(directory);
        {
            std::lock_guard lock(statusMutex);
            status.unreadable.clear();
            status.note = note;
        }
        setProgress(0, static_cast<int>(names.size()));

        Writer writer{*this, nullptr, {}};
        struct Closer {
            sqlite3*& db;
            ~Closer() { closeConnection(db); }
        } closer{writer.own};
        // Where the index lives changes only under dbMutex (a damaged one is
        // moved aside, or the index goes to memory).
        bool inMemory;
        std::string path;
        {
            std::lock_guard lock(dbMutex);
            inMemory = memory;
            path = dbPath;
        }
        if (ownConnection && !inMemory) {
            int rc;
            writer.own = openConnection(path, rc);
            if (!writer.own) throw DatabaseError{rc, sqlite3_errstr(rc)};
            tuneConnection(writer.own, false);
        }

        writer.with([](sqlite3* conn) {
            if (tooManyDead(conn)) clearAll(conn);
        });
        std::map<std::string, StoredCatalog> stored =
            writer.with([](sqlite3* conn) { return storedCatalogs(conn); });
        std::set<std::string> present;
        for (const std::string& name : names) present.insert(directory + name);
        for (const auto& known : stored) {
            if (cancel) return;
            const std::string& path = known.first;
            if (!present.count(path)) writer.with([&](sqlite3* conn) { removeCatalog(conn, path); });
        }

        std::vector<std::string> unreadable;
        int done = 0;
        // On a connection of its own a pass writes many catalogs in one
        // transaction: the words table then writes fewer, larger pieces and
        // merges them less. Searches on the main connection read on meanwhile.
        std::optional<Transaction> batch;
        long batched = 0;
        // The catalogs to read, in the folder's order; the others are as the
        // index holds them.
        std::vector<bool> toWrite;
        std::vector<ReadAhead::Job> toRead;
        for (const std::string& name : names) {
            const std::optional<Stamp> stamp = stampOf(directory + name);
            const auto known = stored.find(directory + name);
            toWrite.push_back(!(stamp && known != stored.end() && known->second.stamp == *stamp));
            if (toWrite.back()) toRead.push_back({directory + name, name, stamp});
        }
        const int changed = static_cast<int>(toRead.size());
        // Listing the whole index's words at the end costs about what hearing
        // an eighth of them does.
        writer.listen = changed * 8 < static_cast<int>(names.size());
        // A pass that writes much of the index leaves the words table's
        // pieces as it writes them, each of a range of ids of its own, where
        // merging them as it goes costs a sixth of the pass and a quarter of
        // the file; searches read them as quickly. Passes after it merge again.
        writer.with([&](sqlite3* conn) { setBulkWriting(conn, !writer.listen); });
        ReadAhead reader(std::move(toRead), cancel);
        for (std::size_t n = 0; n < names.size(); ++n) {
            if (cancel) break;
            if (!toWrite[n]) {
                setProgress(++done, static_cast<int>(names.size()));
                continue;
            }
            if (writer.own && !batch) {
                batch.emplace(writer.own);
                writer.terms.clear();
            }
            const std::optional<PreparedCatalog> catalog = reader.next();
            if (!catalog) break;   // cancelled
            long written = 0;
            if (!storeOne(writer, *catalog, &written)) unreadable.push_back(catalog->path);
            batched += written + 1;
            if (batch && batched >= kEntriesPerTransaction) {
                batch->commit();
                batch.reset();
                batched = 0;
            }
            setProgress(++done, static_cast<int>(names.size()));
        }
        if (batch) batch->commit();
        if (!writer.listen) writer.with([](sqlite3* conn) { setBulkWriting(conn, false); });
        if (!cancel) writer.with([](sqlite3* conn) { listWords(conn); });
        std::lock_guard lock(statusMutex);
        status.unreadable = std::move(unreadable);
    }

    // Reads one catalog and writes it to the index; false when it could not
    // be read (what the index held of it is gone then).
    bool indexOne(Writer& writer, const std::string& path, const std::string& name,
                  const std::optional<Stamp>& stamp) {
        return storeOne(writer, prepareCatalog(path, name, stamp));
    }

    // Writes a catalog read; false when it could not be read (what the index
    // held of it is gone then).
    static bool storeOne(Writer& writer, const PreparedCatalog& catalog, long* written = nullptr) {
        if (catalog.kind == Kind::Unreadable) {
            writer.with([&](sqlite3* conn) { removeCatalog(conn, catalog.path); });
            return false;
        }
        const bool isCatalog = catalog.kind == Kind::Catalog;
        writer.with([&](sqlite3* conn) {
            storeCatalog(conn, catalog.path, *catalog.stamp, isCatalog ? &catalog.title : nullptr,
                         isCatalog ? &catalog : nullptr, writer.listen ? &writer.terms : nullptr);
        });
        if (written) *written = catalog.count;
        return true;
    }

    // --- the worker --------------------------------------------------------

    void workerLoop() {
        std::unique_lock lock(workMutex);
        for (;;) {
            workChanged.wait(lock, [&] { return stopping || pending; });
            if (stopping) return;
            const std::string directory = pendingDirectory;
            pending = false;
            running = true;
            {
                std::lock_guard statusLock(statusMutex);
                status.indexing = true;
            }
            lock.unlock();
            pass(directory, true);
            lock.lock();
            running = false;
            {
                std::lock_guard statusLock(statusMutex);
                status.indexing = pending;
            }
            workChanged.notify_all();
        }
    }
};

SearchIndex::SearchIndex(std::string cacheDir) : impl_(std::make_unique<Impl>()) {
    impl_->cacheDir = std::move(cacheDir);
    impl_->open();
}

SearchIndex::~SearchIndex() {
    {
        std::lock_guard lock(impl_->counting.mutex);
        impl_->counting.stopping = true;
        impl_->counting.newest = ++impl_->counting.asked;
    }
    impl_->counting.changed.notify_all();
    if (impl_->counting.thread.joinable()) impl_->counting.thread.join();
    {
        std::lock_guard lock(impl_->workMutex);
        impl_->stopping = true;
        impl_->cancel = true;
    }
    impl_->workChanged.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
    std::lock_guard lock(impl_->dbMutex);
    closeConnection(impl_->db);
}

void SearchIndex::update(const std::string& directory) {
    waitForUpdate();
    {
        std::lock_guard lock(impl_->statusMutex);
        impl_->status.indexing = true;
    }
    // A connection of its own, as on the worker: it writes in large
    // transactions while searches of other threads read the last commit.
    impl_->pass(directory, true);
    std::lock_guard lock(impl_->statusMutex);
    impl_->status.indexing = false;
}

void SearchIndex::rebuild(const std::string& directory) {
    waitForUpdate();
    {
        std::lock_guard lock(impl_->dbMutex);
        try {
            if (impl_->db) Impl::clearAll(impl_->db);
        } catch (const DatabaseError& e) {
            if (isDamage(e.code)) impl_->rebuildDamaged();
        }
    }
    update(directory);
}

long SearchIndex::entries() const {
    std::lock_guard lock(impl_->dbMutex);
    if (!impl_->db) return 0;
    try {
        return static_cast<long>(pragmaValue(impl_->db, "SELECT count(*) FROM entries"));
    } catch (const DatabaseError&) {
        return 0;
    }
}

long SearchIndex::catalogs() const {
    std::lock_guard lock(impl_->dbMutex);
    if (!impl_->db) return 0;
    try {
        return static_cast<long>(pragmaValue(impl_->db, "SELECT count(*) FROM catalogs WHERE title IS NOT NULL"));
    } catch (const DatabaseError&) {
        return 0;
    }
}

void SearchIndex::updateInBackground(const std::string& directory) {
    {
        std::lock_guard lock(impl_->workMutex);
        impl_->pendingDirectory = directory;
        impl_->pending = true;
        if (!impl_->worker.joinable()) impl_->worker = std::thread([this] { impl_->workerLoop(); });
    }
    {
        std::lock_guard lock(impl_->statusMutex);
        impl_->status.indexing = true;
    }
    impl_->workChanged.notify_all();
}

bool SearchIndex::indexing() const {
    std::lock_guard lock(impl_->workMutex);
    return impl_->pending || impl_->running;
}

void SearchIndex::waitForUpdate() {
    std::unique_lock lock(impl_->workMutex);
    impl_->workChanged.wait(lock, [&] { return !impl_->pending && !impl_->running; });
}

Status SearchIndex::status() const {
    std::lock_guard lock(impl_->statusMutex);
    return impl_->status;
}

bool SearchIndex::refreshCatalog(const std::string& catalogPath) {
    const std::optional<Stamp> stamp = stampOf(catalogPath);
    Impl::Writer writer{*impl_, nullptr, {}};
    try {
        const bool current = writer.with([&](sqlite3* conn) {
            Statement s(conn, "SELECT size, mtime, inode, title FROM catalogs WHERE path = ?1");
            s.bind(1, catalogPath);
            return s.step() && stamp && Stamp{s.integer(0), s.integer(1), s.integer(2)} == *stamp &&
                   !s.isNull(3);
        });
        if (current) return true;
        alert::ThreadHandler quiet(&quietAlert);
        const std::size_t slash = catalogPath.rfind('/');
        const std::string name = slash == std::string::npos ? catalogPath : catalogPath.substr(slash + 1);
        if (!impl_->indexOne(writer, catalogPath, name, stamp)) return false;
        return writer.with([&](sqlite3* conn) {
            Statement s(conn, "SELECT title FROM catalogs WHERE path = ?1");
            s.bind(1, catalogPath);
            return s.step() && !s.isNull(0);
        });
    } catch (const DatabaseError& e) {
        if (isDamage(e.code)) {
            std::lock_guard lock(impl_->dbMutex);
            impl_->rebuildDamaged();
        }
        return false;
    }
}

namespace {

constexpr long kRankSqled = 3000;

// The pieces of SQL a query makes, and the values they bind, in order.
struct Sql {
    bool fullText = false;
    std::string match;        // the words table's expression, when fullText
    std::string conditions;   // " AND ..." on the entry e (and words)
    std::vector<Value> values;
    bool needsEntry = false;  // conditions read the entry's columns

    void condition(const std::string& text) { conditions += " AND " + text; }
    void condition(const std::string& text, Value value, bool onEntry = true) {
        conditions += " AND " + text;
        values.push_back(std::move(value));
        needsEntry = needsEntry || onEntry;
    }
    const char* id() const { return fullText ? "words.rowid" : "e.id"; }

    // FROM and WHERE for the matches of match (or of every entry).
    std::string from(const std::string& extraJoin = {}) const {
        std::string text = fullText ? " FROM words" : " FROM entries e";
        if (fullText && (needsEntry || !extraJoin.empty())) text += " JOIN entries e ON e.id = words.rowid";
        text += extraJoin;
        text += fullText ? " WHERE words MATCH ?" : " WHERE 1";
        return text + conditions;
    }
    // Binds match (when there is one) and the conditions' values from 1 on;
    // the next free index.
    int bind(Statement& s, const std::string& expression) const {
        int i = 1;
        if (fullText) s.bind(i++, expression);
        for (const Value& v : values) s.bind(i++, v);
        return i;
    }
};

// More words than this beginning with what is typed: the prefix is asked
// for as it is, unless only the first matches are read (below).
constexpr long kMaxPrefixWords = 40;

// What a search reads of its matches: every one (to count them), or the
// first ones in catalog order (a few thousand at most).
enum class Reading { Every, First };

// For the first matches, a prefix of more words is read as pieces of an OR
// when some of its words have long lists: the prefix merges all of them
// before its first match (a common word's list is a large part of the
// index), an OR reads each list only as far as the matches needed, but pays
// for each piece on every match. Without a long list the prefix merges
// little. With more words than this the prefix is asked for as it is.
constexpr long kMaxFirstPrefixWords = 4000;
// A word's list is long from this many entries on.
constexpr long long kLongListDocs = 1000;

// The words [begin, end) of `words`, which all begin with prefix, as few
// pieces of an OR as their lists allow: the words with long lists each on
// its own; the words of a longer prefix none of whose words has a long list
// as that prefix. The same matches and the same hits as the words one by one.
void prefixPieces(const std::vector<std::string>& words, std::size_t begin, std::size_t end,
                  const std::string& prefix, const std::vector<bool>& longList, std::vector<std::string>& pieces) {
    const auto first = longList.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = longList.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::find(first, last, true) == last) {
        pieces.push_back(end - begin == 1 ? phrase(words[begin]) : phrase(prefix) + " *");
        return;
    }
    std::size_t i = begin;
    if (words[i] == prefix) pieces.push_back(phrase(words[i++]));
    while (i < end) {
        const unsigned char next = static_cast<unsigned char>(words[i][prefix.size()]);
        std::size_t j = i;
        while (j < end && static_cast<unsigned char>(words[j][prefix.size()]) == next) ++j;
        // A prefix is tokenized as it is typed: only ASCII letters and digits
        // are sure to stay as they are.
        if (next < 0x80 && std::isalnum(next)) {
            prefixPieces(words, i, j, prefix + static_cast<char>(next), longList, pieces);
        } else {
            for (std::size_t k = i; k < j; ++k) pieces.push_back(phrase(words[k]));
        }
        i = j;
    }
}

// The words expression with the word being typed replaced by the words of
// the index it begins: the same matches, each met by the same words, so the
// same ranking; the words table merges a few words' lists as it reads them,
// where a prefix has its whole list of matches built before the first.
std::string expandedWords(sqlite3* db, const Query& q, Reading reading) {
    if (q.prefix.empty()) return q.words;
    // While some catalogs' words are not in the words table yet, the index's
    // own vocabulary holds them all; it counts each word's entries as it
    // reads, so it is left for that time.
    const bool listed = !pragmaValue(db, "SELECT EXISTS(SELECT 1 FROM unlisted)");
    if (!listed) execute(db, "CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulary USING fts5vocab(main, words, row)");
    const long maxWords = listed && reading == Reading::First ? kMaxFirstPrefixWords : kMaxPrefixWords;
    QueryTokenizer tokenizer(db);
    std::vector<std::string> tokens;
    auto keep = [&](std::string_view token) { tokens.emplace_back(token); };
    tokenizer.words(q.prefix, FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX, keep);
    if (tokens.size() != 1) return q.words;
    // No word's bytes reach 0xFF: every word the token begins sorts below that.
    Statement s(db, listed ? "SELECT term, coalesce(docs, 0) FROM terms WHERE term >= ?1 AND term < ?2 LIMIT ?3"
                           : "SELECT term, 0 FROM temp.vocabulary WHERE term >= ?1 AND term < ?2 LIMIT ?3");
    s.bind(1, tokens[0]).bind(2, tokens[0] + "\xFF").bind(3, static_cast<long long>(maxWords) + 1);
    std::vector<std::string> words;
    std::vector<bool> longList;
    while (s.step()) {
        words.push_back(s.text(0));
        longList.push_back(s.integer(1) >= kLongListDocs);
    }
    if (words.empty() || static_cast<long>(words.size()) > maxWords) return q.words;
    std::vector<std::string> pieces;
    if (static_cast<long>(words.size()) > kMaxPrefixWords) {
        if (std::find(longList.begin(), longList.end(), true) == longList.end()) return q.words;
        prefixPieces(words, 0, words.size(), tokens[0], longList, pieces);
    } else {
        for (const std::string& w : words) pieces.push_back(phrase(w));
    }
    std::string either;
    for (const std::string& piece : pieces) either += (either.empty() ? "" : " OR ") + piece;
    std::string expression = "(" + either + ")";
    if (!q.prefixColumn.empty()) expression = q.prefixColumn + " : " + expression;
    return q.wordsBefore.empty() ? expression : q.wordsBefore + " AND " + expression;
}

Sql matching(sqlite3* db, const Query& q, bool deadRows, Reading reading) {
    Sql sql;
    sql.match = expandedWords(db, q, reading);
    if (!sql.match.empty() && !q.excludedWords.empty())
        sql.match = "(" + sql.match + ") NOT (" + q.excludedWords + ")";
    sql.fullText = !sql.match.empty();
    const std::string id = sql.id();
    if (sql.fullText && deadRows)
        sql.condition(catalogOfRowSql("words.rowid") + " NOT IN (SELECT id FROM dead)");
    if (!sql.fullText && !q.excludedWords.empty())
        sql.condition(id + " NOT IN (SELECT rowid FROM words WHERE words MATCH ?)", q.excludedWords, false);
    if (!q.names.empty()) sql.condition(id + " IN (SELECT rowid FROM names WHERE names MATCH ?)", q.names, false);
    for (const std::string& like : q.nameLikes) sql.condition("e.file LIKE ? ESCAPE '\\'", like);
    for (const std::string& like : q.excludedNameLikes) sql.condition("e.file NOT LIKE ? ESCAPE '\\'", like);
    if (q.after) sql.condition("e.datekey > ?", static_cast<long long>(*q.after));
    if (q.before) sql.condition("e.datekey < ?", static_cast<long long>(*q.before));
    for (const Query::Bound& b : q.bounds) {
        static constexpr const char* kOps[] = {" < ?", " <= ?", " = ?", " >= ?", " > ?"};
        const char* column = b.column == Query::Bound::Downloads ? "e.dcount" : "e.tbytes";
        sql.condition(std::string(column) + kOps[b.op], b.value);
    }
    return sql;
}

std::string orderBy(Order order, bool reverse, const char* id) {
    const char* down = reverse ? " ASC" : " DESC";
    const char* up = reverse ? " DESC" : " ASC";
    const std::string tie = std::string(", ") + id + up;
    // Entries without a value come last whichever way round.
    auto known = [&](const char* column) { return std::string(column) + " IS NULL, " + column + down + tie; };
    switch (order) {
        case Order::Relevance: break;
        case Order::Date: return known("e.datekey");
        case Order::Downloads: return known("e.dcount");
        case Order::Size: return known("e.tbytes");
        case Order::Title: return std::string("e.title COLLATE NOCASE") + up + tie;
        case Order::File: return std::string("e.file COLLATE NOCASE") + up + tie;
        case Order::Catalog: return std::string("c.title COLLATE NOCASE") + up + tie;
    }
    return std::string(id) + up;
}

// The ids of the first `limit` matches by relevance (limit < 0: all), and
// their counts when there are no more than kRankSqled: those come from the one
// pass that ranks them all. Of more matches the first kRankSqled in catalog
// order are ranked, which keeps a search for a word in every other entry
// nearly as quick as one for a rare word; they are counted apart.
std::vector<long long> byRelevance(sqlite3* db, const Sql& sql, bool reverse, long limit, Results& results,
                                   bool& counted) {
    const std::string text = std::string("SELECT words.rowid, ") + kRankSql + sql.from() + " LIMIT ?";
    Statement s(db, text.c_str());
    s.bind(sql.bind(s, sql.match), static_cast<long long>(kRankSqled) + 1);
    std::vector<std::pair<double, long long>> found;
    while (s.step()) found.emplace_back(s.real(1), s.integer(0));
    counted = static_cast<long>(found.size()) <= kRankSqled;
    if (counted) {
        std::set<long long> catalogs;
        for (const auto& f : found) catalogs.insert(placeOfRow(f.second).catalog);
        results.total = static_cast<long>(found.size());
        results.catalogs = static_cast<long>(catalogs.size());
    } else if (limit < 0) {
        // Every match asked for: all of them ranked after all.
        std::string all = std::string("SELECT words.rowid") + sql.from() + " ORDER BY " + kRankSql +
                          (reverse ? " DESC, words.rowid DESC" : ", words.rowid");
        Statement every(db, all.c_str());
        sql.bind(every, sql.match);
        std::vector<long long> ids;
        while (every.step()) ids.push_back(every.integer(0));
        return ids;
    } else {
        found.pop_back();
    }
    // Lower scores are better; ties in catalog order.
    std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return reverse ? a.first > b.first : a.first < b.first;
    });
    if (limit >= 0 && static_cast<long>(found.size()) > limit) found.resize(static_cast<std::size_t>(limit));
    std::vector<long long> ids;
    ids.reserve(found.size());
    for (const auto& f : found) ids.push_back(f.second);
    return ids;
}

std::vector<long long> byColumn(sqlite3* db, const Sql& sql, Order order, bool reverse, long limit) {
    const std::string catalogs =
        order == Order::Catalog ? " JOIN catalogs c ON c.id = " + catalogOfRowSql("e.id") : "";
    Sql withEntry = sql;
    withEntry.needsEntry = withEntry.needsEntry || order != Order::Relevance;
    std::string text = std::string("SELECT ") + sql.id() + withEntry.from(catalogs) + " ORDER BY " +
                       orderBy(order, reverse, sql.id());
    if (limit >= 0) text += " LIMIT ?";
    Statement s(db, text.c_str());
    const int next = withEntry.bind(s, sql.match);
    if (limit >= 0) s.bind(next, static_cast<long long>(limit));
    std::vector<long long> ids;
    while (s.step()) ids.push_back(s.integer(0));
    return ids;
}

// Every match of sql, and the catalogs holding them.
MatchCount countAll(sqlite3* db, const Sql& sql) {
    const std::string text = std::string("SELECT count(*), catalogcount(") + sql.id() + ")" + sql.from();
    Statement count(db, text.c_str());
    sql.bind(count, sql.match);
    MatchCount c;
    if (count.step()) {
        c.total = static_cast<long>(count.integer(0));
        c.catalogs = static_cast<long>(count.integer(1));
    }
    return c;
}

bool holdsDeadRows(sqlite3* db) { return pragmaValue(db, "SELECT EXISTS(SELECT 1 FROM dead)") != 0; }

// The count of ids that are every match.
void countIds(const std::vector<long long>& ids, Results& results) {
    std::set<long long> catalogs;
    for (const long long id : ids) catalogs.insert(placeOfRow(id).catalog);
    results.total = static_cast<long>(ids.size());
    results.catalogs = static_cast<long>(catalogs.size());
}

void readHits(sqlite3* db, const std::vector<long long>& ids, Results& results) {
    const std::string text = "SELECT c.path, c.title, e.owner, e.file, e.title, e.keywords, e.date, e.downloads, "
                             "e.bytes, e.dcount, e.tbytes FROM entries e JOIN catalogs c ON c.id = " +
                             catalogOfRowSql("e.id") + " WHERE e.id = ?1";
    Statement row(db, text.c_str());
    results.hits.reserve(ids.size());
    for (const long long id : ids) {
        row.bind(1, id);
        if (row.step()) {
            Hit hit;
            hit.place = placeOfRow(id).place;
            hit.catalogPath = row.text(0);
            hit.catalogTitle = row.text(1);
            hit.owner = row.text(2);
            hit.file = row.text(3);
            hit.title = row.text(4);
            hit.keywords = row.text(5);
            hit.date = row.text(6);
            hit.downloads = row.text(7);
            hit.bytes = row.text(8);
            hit.downloadCount = row.integer(9);
            hit.totalBytes = row.integer(10);
            results.hits.push_back(std::move(hit));
        }
        row.reset();
    }
}

// The hits of q; every match counted when countEvery, else only when that
// costs no pass of its own.
void lookUp(sqlite3* db, const Query& q, Order order, bool reverse, long limit, bool countEvery,
            Results& results) {
    // Ranked by relevance, only the first matches are read unless every one
    // is asked for or counted.
    const bool firstOnly = !countEvery && limit >= 0 && order == Order::Relevance;
    const Sql sql = matching(db, q, holdsDeadRows(db), firstOnly ? Reading::First : Reading::Every);
    const bool ranked = order == Order::Relevance && sql.fullText;
    std::vector<long long> ids;
    bool counted = false;
    if (ranked) {
        ids = byRelevance(db, sql, reverse, limit, results, counted);
        if (!counted && limit < 0) {
            countIds(ids, results);
            counted = true;
        }
    } else if (!countEvery && limit != 0) {
        ids = byColumn(db, sql, order, reverse, limit);
        if (limit < 0 || static_cast<long>(ids.size()) < limit) {
            countIds(ids, results);
            counted = true;
        }
    }
    if (!counted && (countEvery || limit == 0)) {
        const MatchCount c = countAll(db, sql);
        results.total = c.total;
        results.catalogs = c.catalogs;
        counted = true;
    }
    results.counted = counted;
    if ((counted && results.total == 0) || limit == 0) return;
    if (!ranked && ids.empty()) ids = byColumn(db, sql, order, reverse, limit);
    readHits(db, ids, results);
}

// Counts searches waiting for the main connection, while the object lives.
struct Waiting {
    std::atomic<int>& count;
    explicit Waiting(std::atomic<int>& c) : count(c) { ++count; }
    ~Waiting() { --count; }
};

// Interrupts a count once its ticket is not the newest any more, and a
// count on the main connection once a search waits for it.
struct CountGuard {
    const std::atomic<std::uint64_t>* newest;
    std::uint64_t ticket;
    const std::atomic<int>* findsWaiting;   // null: the count has a connection of its own

    bool superseded() const { return newest->load() != ticket; }
    static int check(void* self) {
        const auto* g = static_cast<const CountGuard*>(self);
        return g->superseded() || (g->findsWaiting && g->findsWaiting->load() > 0);
    }
};

// SQLite calls the handler after about this many steps of its machine:
// well under a millisecond.
constexpr int kStepsBetweenChecks = 1000;

}  // namespace

Results SearchIndex::find(const std::string& query, Order order, bool reverse, long limit) const {
    return impl_->find(query, order, reverse, limit, true);
}

Results SearchIndex::firstResults(const std::string& query, Order order, bool reverse, long limit) const {
    return impl_->find(query, order, reverse, limit, false);
}

Results SearchIndex::Impl::find(const std::string& query, Order order, bool reverse, long limit,
                                bool countEvery) {
    Results results;
    const Query q = parseQuery(query);
    if (q.selectsNothing()) return results;
    Waiting waiting(findsWaiting);
    std::lock_guard lock(dbMutex);
    if (!db) return results;
    try {
        lookUp(db, q, order, reverse, limit, countEvery, results);
    } catch (const DatabaseError& e) {
        results.hits.clear();
        results.total = results.catalogs = 0;
        results.counted = true;
        results.error = e.message;
        if (isDamage(e.code)) rebuildDamaged();
    }
    return results;
}

std::uint64_t SearchIndex::countInBackground(const std::string& query) {
    Impl::Counting& c = impl_->counting;
    std::uint64_t ticket;
    {
        std::lock_guard lock(c.mutex);
        ticket = ++c.asked;
        c.newest = ticket;
        c.query = query;
        if (!c.thread.joinable()) c.thread = std::thread([this] { impl_->countLoop(); });
    }
    c.changed.notify_all();
    return ticket;
}

std::optional<MatchCount> SearchIndex::finishedCount(std::uint64_t ticket) const {
    const Impl::Counting& c = impl_->counting;
    std::lock_guard lock(c.mutex);
    if (ticket == 0 || c.finished != ticket || c.asked != ticket) return std::nullopt;
    return c.result;
}

void SearchIndex::cancelCount() {
    Impl::Counting& c = impl_->counting;
    std::lock_guard lock(c.mutex);
    c.newest = ++c.asked;
    c.query.clear();
}

void SearchIndex::Impl::countLoop() {
    sqlite3* conn = nullptr;
    int connGeneration = -1;
    struct Closer {
        sqlite3*& db;
        ~Closer() { closeConnection(db); }
    } closer{conn};
    std::unique_lock lock(counting.mutex);
    for (;;) {
        counting.changed.wait(lock, [&] {
            return counting.stopping || (counting.asked != counting.finished && !counting.query.empty());
        });
        if (counting.stopping) return;
        const std::uint64_t ticket = counting.asked;
        const std::string text = counting.query;
        lock.unlock();
        std::optional<MatchCount> done = countNow(ticket, text, conn, connGeneration);
        lock.lock();
        if (done && counting.asked == ticket) {
            counting.finished = ticket;
            counting.result = std::move(*done);
        }
    }
}

// Nothing when a newer ticket superseded this one.
std::optional<MatchCount> SearchIndex::Impl::countNow(std::uint64_t ticket, const std::string& text,
                                                      sqlite3*& conn, int& connGeneration) {
    MatchCount count;
    const Query q = parseQuery(text);
    if (q.selectsNothing()) return count;
    CountGuard guard{&counting.newest, ticket, nullptr};
    auto run = [&](sqlite3* on) -> std::optional<MatchCount> {
        sqlite3_progress_handler(on, kStepsBetweenChecks, &CountGuard::check, &guard);
        struct Unset {
            sqlite3* db;
            ~Unset() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
        } unset{on};
        try {
            return countAll(on, matching(on, q, holdsDeadRows(on), Reading::Every));
        } catch (const DatabaseError& e) {
            if ((e.code & 0xFF) == SQLITE_INTERRUPT) return std::nullopt;
            MatchCount failed;
            failed.error = e.message;
            return failed;
        }
    };
    bool inMemory;
    std::string path;
    int generationNow;
    {
        std::lock_guard lock(dbMutex);
        inMemory = memory || !db;
        path = dbPath;
        generationNow = generation;
    }
    if (!inMemory) {
        if (!conn || connGeneration != generationNow) {
            closeConnection(conn);
            int rc;
            conn = openConnection(path, rc);
            connGeneration = generationNow;
            if (!conn) {
                count.error = sqlite3_errstr(rc);
                return count;
            }
            try {
                tuneConnection(conn, false);
            } catch (const DatabaseError& e) {
                closeConnection(conn);
                count.error = e.message;
                return count;
            }
        }
        std::optional<MatchCount> done = run(conn);
        if (done && !done->error.empty()) closeConnection(conn);   // opened anew for the next count
        if (!done && !guard.superseded()) return count;             // cannot happen: no search shares conn
        return done;
    }
    // In memory there is one connection: the count takes it between searches.
    guard.findsWaiting = &findsWaiting;
    for (;;) {
        while (findsWaiting.load() > 0 && !guard.superseded())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (guard.superseded()) return std::nullopt;
        std::lock_guard lock(dbMutex);
        if (!db) return count;
        if (std::optional<MatchCount> done = run(db)) return done;
        if (guard.superseded()) return std::nullopt;
    }
}

const std::string& SearchIndex::databasePath() const { return impl_->dbPath; }

}  // namespace search
