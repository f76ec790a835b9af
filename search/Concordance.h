#pragma once
// The concordance: the full-text search over every entry of every catalog
// of the catalogs directory, behind the Find window and --find; an SQLite
// database with FTS5 tables, kept as a cache in $XDG_CACHE_HOME/morlevix/.
// Not to be confused with the list of catalogs (TIdxWindow) or the entries
// of one catalog ("Building index"). No Qt here.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace search {

enum class Order { Relevance, Date, Downloads, Size, Title, File, Catalog };

// One matching entry. Texts are UTF-8, decoded as the display decodes them
// (valid UTF-8 as it is, anything else as Windows-1252).
struct Hit {
    std::string catalogPath;    // the .CAT file, full path as the directory scan makes it
    std::string catalogTitle;
    long place = 0;             // 0-based position of the entry in its file (first entry: 0)
    std::string owner, file, title, keywords, date;   // date: the catalog's own text
    std::string downloads, bytes;                     // the catalog's own texts
    long long downloadCount = 0, totalBytes = 0;      // as numbers
    // The entry among the user's own files (setOwnFolders): no file of its
    // name (case ignored), one of its name but another size, or one of its
    // total bytes too.
    enum class Have { None, OtherSize, Same };
    Have have = Have::None;
    std::string ownPath;        // the best copy's full path (one of the same size first), or ""
};

// One of the user's own files as the last walk found it.
struct OwnFile {
    std::string path;           // full path: folder '/' name
    std::string folder, name;
    long long size = 0;
    long long mtime = 0;        // nanoseconds since the epoch
};

// A file and every entry of its name (case ignored), in the order of
// Order::Catalog; none for a file no catalog knows.
struct OwnFileEntries {
    OwnFile file;
    std::vector<Hit> entries;
};

struct Results {
    std::vector<Hit> hits;      // at most the limit asked for, in the order asked for
    long total = 0;             // all matches, whatever the limit
    long catalogs = 0;          // catalogs holding at least one match
    // False when firstResults() left the counting to countInBackground():
    // total and catalogs are 0 then, not known yet.
    bool counted = true;
    std::string error;          // "" unless the database failed (never because of the query)
    // What is wrong with a filter of the query, which is not run then, or "".
    std::string queryError;
};

// What each() handed on.
struct Streamed {
    long hits = 0;              // hits passed to the callback
    std::string error;          // "" unless the database failed
    std::string queryError;     // as in Results
};

// Every match of a query, counted apart from its first results.
struct MatchCount {
    long total = 0, catalogs = 0;
    std::string error;          // "" unless the database failed
};

// Where the concordance stands, for the Find window's status line.
struct Status {
    bool indexing = false;
    bool waiting = false;                    // for another viewer's pass over the same index
    // The last pass met an error the user must hear of (the folder could not
    // be listed, the index could not be written whole); the note says which.
    bool fault = false;
    bool folderUnreadable = false;           // its listing failed: the index is as it was
    int done = 0, total = 0;                 // catalogs checked of all candidates
    // The catalog being written (its path), and how far: entries written
    // of all its entries; "" and 0 between catalogs.
    std::string reading;
    long entriesWritten = 0, entries = 0;
    std::string note;                        // a short note on a bad state, or ""
    std::vector<std::string> unreadable;     // catalogs skipped because they could not be read
    std::vector<std::string> unreadableFolders;   // own-file folders the last walk could not read
};

class Concordance {
public:
    // The concordance's cache in cacheDir (empty: $XDG_CACHE_HOME/morlevix,
    // else ~/.cache/morlevix), with one database for each catalogs folder;
    // with a directory, that folder's is opened at once. Never fails: a
    // folder that cannot be written keeps the index in memory, a damaged file
    // is set aside and rebuilt; note() says so.
    explicit Concordance(std::string cacheDir = {}, const std::string& directory = {});
    ~Concordance();
    Concordance(const Concordance&) = delete;
    Concordance& operator=(const Concordance&) = delete;

    // Brings the concordance of directory up to date with its catalogs, on
    // the calling thread: new and changed catalogs (size, modification time or
    // inode) are read with the catalog parser, removed ones leave the
    // concordance. Each folder (by its real path) has a concordance of its
    // own; searches answer from the one of the folder updated last.
    void update(const std::string& directory);

    // The same after forgetting everything the concordance held.
    void rebuild(const std::string& directory);

    // The same on a worker thread with a connection of its own; status() and
    // find() go on answering meanwhile. A second call while one runs restarts
    // it once the running pass ends.
    void updateInBackground(const std::string& directory);
    bool indexing() const;
    void waitForUpdate();
    Status status() const;
    // Heard on the passing thread each time a pass begins to wait for
    // another viewer's pass over the same folder.
    void whenWaiting(std::function<void()> listener);

    // Re-indexes one catalog if it changed since it was indexed (a result
    // never opens a wrong entry). True when the concordance holds it afterwards.
    bool refreshCatalog(const std::string& catalogPath);

    // Re-checks a result against its catalog before it opens: the catalog
    // is re-indexed if it changed since, and true only when the concordance then
    // holds the same entry (title and file) at the hit's place in it.
    bool confirm(const Hit& hit);

    // Any text the user types is safe here: the worst it gives is no match.
    // A negative limit gives every match.
    Results find(const std::string& query, Order order = Order::Relevance, bool reverse = false,
                 long limit = 500) const;

    // The hits of find(query, order, reverse, -1), the first limit of them
    // (negative: all), passed to onHit one at a time as they are read, until
    // it returns false: memory does not grow
    // with the number of matches. By relevance or a column the matches are
    // sorted first (by the database, not here); a query of filters only
    // streams from its first hit on. onHit runs while the concordance is
    // busy with the search and may not call it.
    Streamed each(const std::string& query, Order order, bool reverse, long limit,
                  const std::function<bool(const Hit&)>& onHit) const;

    // The same hits as find(), counted only when that costs nothing more
    // (few matches); of a word in every other entry, counting every match
    // takes longer than finding the first ones, and a typing user waits for
    // the list, not for the figure.
    Results firstResults(const std::string& query, Order order = Order::Relevance, bool reverse = false,
                         long limit = 500) const;

    // The results of firstResults() on a thread of the concordance with a
    // read connection of its own, so the caller goes on (a window that
    // searches while a pass writes); a search still running for an earlier
    // call is interrupted. The ticket names this search.
    std::uint64_t firstResultsInBackground(const std::string& query, Order order = Order::Relevance,
                                           bool reverse = false, long limit = 500);
    // The results of that ticket once they are in; nothing while the search
    // runs, nor once a later call or cancelResults() superseded it.
    std::optional<Results> finishedResults(std::uint64_t ticket) const;
    // Interrupts the running search, if any; no ticket finishes after it.
    void cancelResults();

    // Counts every match of query on a thread of the concordance with a read
    // connection of its own, so the caller goes on; a count still running
    // for an earlier call is interrupted. The ticket names this count.
    std::uint64_t countInBackground(const std::string& query);
    // The count of that ticket once it is done; nothing while it runs, nor
    // once a later call or cancelCount() superseded it.
    std::optional<MatchCount> finishedCount(std::uint64_t ticket) const;
    // Interrupts the running count, if any; no ticket finishes after it.
    void cancelCount();

    // The folders of the user's own files, walked (recursively) by every
    // later pass after the catalogs: update() on the calling thread, the
    // background pass on the worker. A re-walk lists again only the folders
    // whose time changed. No folders: the concordance forgets every file.
    // Until it is called passes walk nothing and the files stay as the last
    // walk found them (a --find that needs none of them walks none).
    void setOwnFolders(std::vector<std::string> folders);

    // The user's files whose name contains nameFilter (ASCII case ignored;
    // "" gives all), by name then folder, at most limit of them (negative:
    // every one), each with the entries that describe it, their have and
    // ownPath told against this very file: none yet while a pass that
    // writes much of the concordance (a first build) runs.
    std::vector<OwnFileEntries> ownFiles(const std::string& nameFilter, long limit = -1) const;

    // The entries whose file name is fileName (ASCII case ignored; a path
    // is taken by its last part), in the order of Order::Catalog, with
    // have/ownPath filled in as for find().
    std::vector<Hit> entriesNamed(const std::string& fileName) const;

    long entries() const;                      // entries the concordance holds
    long catalogs() const;                     // catalogs the concordance holds
    std::string databasePath() const;          // "" when in memory

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace search
