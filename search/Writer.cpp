// A pass over the catalogs folder, and the refresh of one catalog.
#include "search/Writer.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "search/CatalogRows.h"
#include "search/ListeningTokenizer.h"
#include "search/OwnFiles.h"
#include "search/PassPlan.h"
#include "search/ReadAhead.h"
#include "search/Rows.h"
#include "search/Schema.h"
#include "search/Statement.h"
#include "search/Transaction.h"
#include "search/TurnLock.h"
#include "support/Alert.h"

namespace search {

namespace {

// Thrown from within a catalog being written when the pass is cancelled:
// what the open transaction holds is rolled back, so a quit never waits for
// the rest of a large catalog.
struct PassCancelled {};

// A pass on a connection of its own commits after about this many entries.
constexpr long kEntriesPerTransaction = 50000;

std::string withSeparator(std::string directory) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

// Where a pass writes: the main connection, taken for each step so the
// searches of other threads go on between them, or a connection of the
// pass's own.
struct Target {
    Store& store;
    sqlite3* own = nullptr;
    Terms terms;          // known to be in the terms table
    bool listen = true;   // false: catalogs written go to unlisted

    template <class F>
    auto with(F f) {
        if (own) return f(own);
        std::lock_guard lock(store.mutex());
        if (!store.connection()) throw DatabaseError{SQLITE_CANTOPEN, "the search index cannot be opened"};
        return f(store.connection());
    }
};

// Writes a catalog read; false when it could not be read (what the index
// held of it is gone then).
bool storeOne(Target& target, const PreparedCatalog& catalog, long* written = nullptr,
              const WrittenSoFar& soFar = {}) {
    if (catalog.kind == Kind::Unreadable) {
        target.with([&](sqlite3* conn) { removeCatalog(conn, catalog.path); });
        return false;
    }
    const bool isCatalog = catalog.kind == Kind::Catalog;
    target.with([&](sqlite3* conn) {
        storeCatalog(conn, catalog.path, *catalog.stamp, isCatalog ? &catalog.title : nullptr,
                     isCatalog ? &catalog : nullptr, target.listen ? &target.terms : nullptr, soFar);
    });
    if (written) *written = catalog.count;
    return true;
}

// A folder that cannot be listed says nothing of its catalogs: the index
// keeps what it holds rather than losing every one. "" when it can be.
std::string listingProblem(const std::string& directory) {
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return std::strerror(errno);
    ::closedir(listing);
    return {};
}

// Codes of a file that cannot take what is written to it.
bool isFull(int code) {
    code &= 0xFF;
    return code == SQLITE_FULL || code == SQLITE_IOERR;
}

}  // namespace

void Writer::pass(const std::string& directory, bool ownConnection, bool anew) {
    FolderScan early(withSeparator(directory));
    store_.useFolder(directory);
    board_.setFault(false);
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            runPass(directory, ownConnection, anew, early);
            return;
        } catch (const PassCancelled&) {
            board_.endPass({});
            return;
        } catch (const DatabaseError& e) {
            const Store::Where where = store_.where();
            std::lock_guard lock(store_.mutex());
            if (isFull(e.code) && !where.memory) {
                // The search of this run is still whole: the pass is made
                // again in memory.
                store_.goToMemory("The search index could not be written to " + where.path + " (" + e.message +
                                  "); it is kept in memory for this run.");
                board_.setFault(true);
            } else if (isDamage(e.code)) {
                store_.rebuildDamaged();
            } else {
                board_.passFailed(e.message);
                return;
            }
        }
    }
}

void Writer::runPass(const std::string& directoryText, bool ownConnection, bool anew,
                     FolderScan& early) {
    alert::ThreadHandler quiet(&quietAlert);
    const std::string directory = withSeparator(directoryText);
    // Where the index lives changes only under the store's lock (a damaged
    // one is moved aside, or the index goes to memory).
    const Store::Where where = store_.where();
    std::optional<TurnLock> turns;
    if (!where.memory && where.open) {
        turns.emplace(where.path + ".lock");
        const bool taken = turns->take(TurnLock::Turn::Pass, cancel_, [&] {
            board_.setWaiting(true);
            // The other viewer's pass may take long: the folder is listed
            // again once it is done.
            early = {};
        });
        board_.setWaiting(false);
        if (!taken) return;
    }
    TurnHeld held(turns ? &*turns : nullptr, TurnLock::Turn::Pass, true);
    if (const std::string problem = listingProblem(directory); !problem.empty()) {
        board_.folderUnreadable("the catalogs folder " + directory + " cannot be read (" + problem + ")");
        return;
    }
    FolderScan listing = early.valid() ? std::move(early) : FolderScan(directory);

    Target target{store_, nullptr, {}};
    struct Closer {
        sqlite3*& db;
        ~Closer() { closeConnection(db); }
    } closer{target.own};
    // The pass's own connection is opened once there is something to write:
    // a re-check of an unchanged folder only reads, on the main connection.
    const auto writeOnOwn = [&] {
        if (target.own || !ownConnection || where.memory) return;
        int rc;
        target.own = openConnection(where.path, rc);
        if (!target.own) throw DatabaseError{rc, sqlite3_errstr(rc)};
        tuneConnection(target.own, false);
    };

    if (anew || target.with([](sqlite3* conn) { return tooManyDead(conn); })) {
        writeOnOwn();
        target.with([](sqlite3* conn) { clearAll(conn); });
    }
    const std::map<std::string, StoredCatalog> stored = target.with([](sqlite3* conn) { return storedCatalogs(conn); });
    const auto [names, stamps] = listing.get();
    const int total = static_cast<int>(names.size());
    board_.beginPass(total);
    const PassPlan plan = planPass(directory, names, stamps, stored);
    if (!plan.drop.empty() ||
        std::any_of(plan.steps.begin(), plan.steps.end(), [](PassPlan::Step s) { return s != PassPlan::Step::Keep; }))
        writeOnOwn();
    for (const std::string& path : plan.drop) {
        if (cancel_) return;
        target.with([&](sqlite3* conn) { removeCatalog(conn, path); });
    }

    // The catalogs to read, in the folder's order; the others are as the
    // index holds them.
    std::vector<ReadAhead::Job> toRead;
    for (std::size_t n = 0; n < names.size(); ++n)
        if (plan.steps[n] != PassPlan::Step::Keep) toRead.push_back({directory + names[n], names[n], stamps[n]});
    target.listen = plan.listen;
    // A pass that writes much of the index leaves the words table's
    // pieces as it writes them, each of a range of ids of its own, where
    // merging them as it goes costs a sixth of the pass and a quarter of
    // the file; searches read them as quickly. Passes after it merge again.
    target.with([&](sqlite3* conn) {
        setBulkWriting(conn, !target.listen);
        setEntryNameIndex(conn, target.listen);
    });

    std::vector<std::string> unreadable;
    int done = 0;
    // On a connection of its own a pass writes many catalogs in one
    // transaction: the words table then writes fewer, larger pieces and
    // merges them less. Searches on the main connection read on meanwhile.
    std::optional<Transaction> batch;
    long batched = 0;
    // No reading thread when every catalog is kept.
    std::optional<ReadAhead> reader;
    if (!toRead.empty()) reader.emplace(std::move(toRead), cancel_);
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (cancel_) break;
        if (plan.steps[n] == PassPlan::Step::Keep) {
            board_.progress(++done, total);
            continue;
        }
        if (target.own && !batch) {
            batch.emplace(target.own);
            target.terms.clear();
        }
        const std::optional<PreparedCatalog> catalog = reader->next();
        if (!catalog) break;   // cancelled
        long written = 0;
        board_.reading(catalog->path);
        const auto soFar = [this](long entriesWritten, long entries) {
            if (cancel_) throw PassCancelled{};
            board_.entriesWritten(entriesWritten, entries);
        };
        if (!storeOne(target, *catalog, &written, soFar)) unreadable.push_back(catalog->path);
        batched += written + 1;
        if (batch && batched >= kEntriesPerTransaction) {
            batch->commit();
            batch.reset();
            batched = 0;
        }
        board_.progress(++done, total);
    }
    if (batch) batch->commit();
    if (!target.listen) {
        target.with([](sqlite3* conn) {
            setBulkWriting(conn, false);
            setEntryNameIndex(conn, true);
        });
    }
    if (!cancel_) target.with([](sqlite3* conn) { listWords(conn); });
    board_.endPass(std::move(unreadable));
}

bool Writer::refresh(const std::string& catalogPath) {
    const std::optional<Stamp> stamp = stampOf(catalogPath);
    Target target{store_, nullptr, {}};
    try {
        const bool current = target.with([&](sqlite3* conn) {
            Statement s(conn, "SELECT size, mtime, inode, title FROM catalogs WHERE path = ?1");
            s.bind(1, catalogPath);
            return s.step() && stamp && Stamp{s.integer(0), s.integer(1), s.integer(2)} == *stamp &&
                   !s.isNull(3);
        });
        if (current) return true;
        alert::ThreadHandler quiet(&quietAlert);
        const std::size_t slash = catalogPath.rfind('/');
        const std::string name = slash == std::string::npos ? catalogPath : catalogPath.substr(slash + 1);
        if (!storeOne(target, prepareCatalog(catalogPath, name, stamp))) return false;
        return target.with([&](sqlite3* conn) {
            Statement s(conn, "SELECT title FROM catalogs WHERE path = ?1");
            s.bind(1, catalogPath);
            return s.step() && !s.isNull(0);
        });
    } catch (const DatabaseError& e) {
        if (isDamage(e.code)) {
            std::lock_guard lock(store_.mutex());
            store_.rebuildDamaged();
        }
        return false;
    }
}

}  // namespace search
