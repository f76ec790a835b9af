// The concordance's face: the rooms below put together. Where it lives
// (Store), where it stands (StatusBoard), its passes (Writer) on the
// background thread (Worker), its searches (Lookup), also on a thread of
// their own (ResultsThread), their counts apart (MatchCounter), and the
// user's own files (OwnWalk, OwnFiles).
#include "search/Concordance.h"

#include "search/HitStream.h"
#include "search/Lookup.h"
#include "search/MatchCounter.h"
#include "search/OwnFiles.h"
#include "search/OwnWalk.h"
#include "search/Query.h"
#include "search/ResultsThread.h"
#include "search/Rows.h"
#include "search/Schema.h"
#include "search/StatusBoard.h"
#include "search/Statement.h"
#include "search/Store.h"
#include "search/Transaction.h"
#include "search/Worker.h"
#include "search/Writer.h"

namespace search {

struct Concordance::Impl {
    explicit Impl(std::string cacheDir)
        : store(std::move(cacheDir), [this](const std::string& note) { board.setNote(note); }) {}

    StatusBoard board;   // first: the store tells it its notes as it opens
    Store store;
    std::atomic<bool> cancel{false};
    Writer writer{store, board, cancel};
    MatchCounter counter{store};
    ResultsThread searcher{store, [this](const std::string& query, Order order, bool reverse, long limit) {
                               return find(query, order, reverse, limit, false);
                           }};
    OwnWalk ownWalk{store, board, cancel};
    Worker worker{board, cancel, [this](const std::string& directory) {
                      writer.pass(directory, true);
                      if (!cancel) ownWalk.pass(true);
                  }};

    Results find(const std::string& query, Order order, bool reverse, long limit, bool countEvery);
    // f(db) on the main connection; nothing when it is not there or fails.
    template <class F>
    auto reading(F f) -> decltype(f(nullptr));
    // One search; false when the database was found damaged and set aside.
    bool tryFind(const Query& q, Order order, bool reverse, long limit, bool countEvery, Results& results);
};

namespace {

// Counts searches waiting for the main connection, while the object lives.
struct Waiting {
    std::atomic<int>& count;
    explicit Waiting(std::atomic<int>& c) : count(c) { ++count; }
    ~Waiting() { --count; }
};

}  // namespace

Concordance::Concordance(std::string cacheDir, const std::string& directory)
    : impl_(std::make_unique<Impl>(std::move(cacheDir))) {
    if (!directory.empty()) impl_->store.useFolder(directory);
}

Concordance::~Concordance() {
    impl_->searcher.stop();
    impl_->counter.stop();
    impl_->worker.stop();
    impl_->store.close();
}

void Concordance::update(const std::string& directory) {
    waitForUpdate();
    impl_->board.setIndexing(true);
    // A connection of its own, as on the worker: it writes in large
    // transactions while searches of other threads read the last commit.
    impl_->writer.pass(directory, true);
    impl_->ownWalk.pass(true);
    impl_->board.setIndexing(false);
}

void Concordance::rebuild(const std::string& directory) {
    waitForUpdate();
    impl_->board.setIndexing(true);
    impl_->writer.pass(directory, true, true);
    // The fresh pass forgot the catalogs; the user's files are walked anew too.
    {
        std::lock_guard lock(impl_->store.mutex());
        try {
            if (sqlite3* db = impl_->store.connection()) forgetOwnFiles(db);
        } catch (const DatabaseError& e) {
            if (isDamage(e.code)) impl_->store.rebuildDamaged();
        }
    }
    impl_->ownWalk.pass(true);
    impl_->board.setIndexing(false);
}

namespace {

long countOf(Store& store, const char* sql) {
    std::lock_guard lock(store.mutex());
    if (!store.connection()) return 0;
    try {
        return static_cast<long>(pragmaValue(store.connection(), sql));
    } catch (const DatabaseError&) {
        return 0;
    }
}

}  // namespace

long Concordance::entries() const { return countOf(impl_->store, "SELECT count(*) FROM entries"); }

long Concordance::catalogs() const {
    return countOf(impl_->store, "SELECT count(*) FROM catalogs WHERE title IS NOT NULL");
}

void Concordance::updateInBackground(const std::string& directory) { impl_->worker.request(directory); }

bool Concordance::indexing() const { return impl_->worker.busy(); }

void Concordance::waitForUpdate() { impl_->worker.wait(); }

Status Concordance::status() const { return impl_->board.now(); }

void Concordance::whenWaiting(std::function<void()> listener) { impl_->board.whenWaiting(std::move(listener)); }

bool Concordance::refreshCatalog(const std::string& catalogPath) { return impl_->writer.refresh(catalogPath); }

bool Concordance::confirm(const Hit& hit) {
    if (hit.place < 0 || hit.place >= kPlacesPerCatalog || !refreshCatalog(hit.catalogPath)) return false;
    std::lock_guard lock(impl_->store.mutex());
    sqlite3* db = impl_->store.connection();
    if (!db) return false;
    try {
        return holdsEntry(db, hit.catalogPath, hit.place, hit.title, hit.file);
    } catch (const DatabaseError& e) {
        if (isDamage(e.code)) impl_->store.rebuildDamaged();
        return false;
    }
}

Results Concordance::find(const std::string& query, Order order, bool reverse, long limit) const {
    return impl_->find(query, order, reverse, limit, true);
}

Results Concordance::firstResults(const std::string& query, Order order, bool reverse, long limit) const {
    return impl_->find(query, order, reverse, limit, false);
}

Results Concordance::Impl::find(const std::string& query, Order order, bool reverse, long limit,
                                bool countEvery) {
    Results results;
    const Query q = parseQuery(query);
    results.queryError = q.error;
    if (!q.error.empty() || q.selectsNothing()) return results;
    if (tryFind(q, order, reverse, limit, countEvery, results)) return results;
    // A damaged index answers nothing, not fewer: it is built anew, and the
    // search asked of the new one; a pass running already on the worker does it.
    const std::string folder = store.where().folder;
    if (folder.empty()) return results;
    if (worker.busy()) {
        worker.request(folder);
        return results;
    }
    writer.pass(folder, true);
    results = Results{};
    tryFind(q, order, reverse, limit, countEvery, results);
    return results;
}

bool Concordance::Impl::tryFind(const Query& q, Order order, bool reverse, long limit, bool countEvery,
                                Results& results) {
    Waiting waiting(store.searchesWaiting());
    std::lock_guard lock(store.mutex());
    sqlite3* db = store.connection();
    if (!db) return true;
    try {
        // One snapshot for the matches and their rows, so that a pass of
        // another connection committing between them never looks like damage.
        Transaction reading(db, Transaction::forReading);
        lookUp(db, q, order, reverse, limit, countEvery, results);
        reading.commit();
        return true;
    } catch (const DatabaseError& e) {
        results.hits.clear();
        results.total = results.catalogs = 0;
        results.counted = true;
        results.error = e.message;
        if (!isDamage(e.code)) return true;
        store.rebuildDamaged();
        return false;
    }
}

Streamed Concordance::each(const std::string& query, Order order, bool reverse, long limit,
                           const std::function<bool(const Hit&)>& onHit) const {
    Streamed streamed;
    const Query q = parseQuery(query);
    streamed.queryError = q.error;
    if (!q.error.empty() || q.selectsNothing()) return streamed;
    Store& store = impl_->store;
    // A damaged index found before the first hit went out is built anew and
    // asked again, as find() does; after it, the hits out cannot be taken back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            Waiting waiting(store.searchesWaiting());
            std::lock_guard lock(store.mutex());
            sqlite3* db = store.connection();
            if (!db) return streamed;
            try {
                streamed.hits = streamHits(db, q, order, reverse, limit, [&](const Hit& hit) {
                    ++streamed.hits;
                    return onHit(hit);
                });
                streamed.error.clear();
                return streamed;
            } catch (const DatabaseError& e) {
                streamed.error = e.message;
                if (!isDamage(e.code)) return streamed;
                store.rebuildDamaged();
            }
        }
        const std::string folder = store.where().folder;
        if (streamed.hits > 0 || attempt > 0 || folder.empty()) return streamed;
        if (impl_->worker.busy()) {
            impl_->worker.request(folder);
            return streamed;
        }
        impl_->writer.pass(folder, true);
    }
    return streamed;
}

std::uint64_t Concordance::firstResultsInBackground(const std::string& query, Order order, bool reverse,
                                                    long limit) {
    return impl_->searcher.ask(query, order, reverse, limit);
}

std::optional<Results> Concordance::finishedResults(std::uint64_t ticket) const {
    return impl_->searcher.finished(ticket);
}

void Concordance::cancelResults() { impl_->searcher.cancel(); }

std::uint64_t Concordance::countInBackground(const std::string& query) { return impl_->counter.ask(query); }

std::optional<MatchCount> Concordance::finishedCount(std::uint64_t ticket) const {
    return impl_->counter.finished(ticket);
}

void Concordance::cancelCount() { impl_->counter.cancel(); }

void Concordance::setOwnFolders(std::vector<std::string> folders) { impl_->ownWalk.setFolders(std::move(folders)); }

template <class F>
auto Concordance::Impl::reading(F f) -> decltype(f(nullptr)) {
    Waiting waiting(store.searchesWaiting());
    std::lock_guard lock(store.mutex());
    sqlite3* db = store.connection();
    if (!db) return {};
    try {
        // One snapshot for ids and their rows, as find() reads them.
        Transaction snapshot(db, Transaction::forReading);
        auto found = f(db);
        snapshot.commit();
        return found;
    } catch (const DatabaseError& e) {
        if (isDamage(e.code)) store.rebuildDamaged();
        return {};
    }
}

std::vector<OwnFileEntries> Concordance::ownFiles(const std::string& nameFilter, long limit) const {
    return impl_->reading([&](sqlite3* db) { return ownFilesOf(db, nameFilter, limit); });
}

std::vector<Hit> Concordance::entriesNamed(const std::string& fileName) const {
    return impl_->reading([&](sqlite3* db) { return entriesNamedIn(db, fileName); });
}

std::string Concordance::databasePath() const { return impl_->store.where().path; }

}  // namespace search
