// The count of every match on a thread of its own, by ticket.
#include "search/MatchCounter.h"

#include <chrono>

#include "search/Lookup.h"
#include "search/Query.h"
#include "search/QuerySql.h"
#include "search/Schema.h"

namespace search {

namespace {

// Interrupts a count once its ticket is not the newest any more, and a
// count on the main connection once a search waits for it.
struct CountGuard {
    const std::atomic<std::uint64_t>* newest;
    std::uint64_t ticket;
    const std::atomic<int>* searchesWaiting;   // null: the count has a connection of its own

    bool superseded() const { return newest->load() != ticket; }
    static int check(void* self) {
        const auto* g = static_cast<const CountGuard*>(self);
        return g->superseded() || (g->searchesWaiting && g->searchesWaiting->load() > 0);
    }
};

// SQLite calls the handler after about this many steps of its machine:
// well under a millisecond.
constexpr int kStepsBetweenChecks = 1000;

}  // namespace

MatchCounter::~MatchCounter() { stop(); }

void MatchCounter::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        newest_ = ++asked_;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t MatchCounter::ask(const std::string& query) {
    std::uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = ++asked_;
        newest_ = ticket;
        query_ = query;
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    changed_.notify_all();
    return ticket;
}

std::optional<MatchCount> MatchCounter::finished(std::uint64_t ticket) const {
    std::lock_guard lock(mutex_);
    if (ticket == 0 || finished_ != ticket || asked_ != ticket) return std::nullopt;
    return result_;
}

void MatchCounter::cancel() {
    std::lock_guard lock(mutex_);
    newest_ = ++asked_;
    query_.clear();
}

void MatchCounter::loop() {
    sqlite3* conn = nullptr;
    int connGeneration = -1;
    struct Closer {
        sqlite3*& db;
        ~Closer() { closeConnection(db); }
    } closer{conn};
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] {
            return stopping_ || (asked_ != finished_ && !query_.empty());
        });
        if (stopping_) return;
        const std::uint64_t ticket = asked_;
        const std::string text = query_;
        lock.unlock();
        std::optional<MatchCount> done = countNow(ticket, text, conn, connGeneration);
        lock.lock();
        if (done && asked_ == ticket) {
            finished_ = ticket;
            result_ = std::move(*done);
        }
    }
}

// Nothing when a newer ticket superseded this one.
std::optional<MatchCount> MatchCounter::countNow(std::uint64_t ticket, const std::string& text, sqlite3*& conn,
                                                 int& connGeneration) {
    MatchCount count;
    const Query q = parseQuery(text);
    if (!q.error.empty() || q.selectsNothing()) return count;
    CountGuard guard{&newest_, ticket, nullptr};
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
    const Store::Where where = store_.where();
    const bool inMemory = where.memory || !where.open;
    const std::string& path = where.path;
    const int generationNow = where.generation;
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
    guard.searchesWaiting = &store_.searchesWaiting();
    for (;;) {
        while (store_.searchesWaiting().load() > 0 && !guard.superseded())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (guard.superseded()) return std::nullopt;
        std::lock_guard lock(store_.mutex());
        if (!store_.connection()) return count;
        if (std::optional<MatchCount> done = run(store_.connection())) return done;
        if (guard.superseded()) return std::nullopt;
    }
}

}  // namespace search
