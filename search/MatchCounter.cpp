// The count of every match on a thread of its own, by ticket.
#include "search/MatchCounter.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "search/BackgroundThread.h"
#include "search/Lookup.h"
#include "search/Query.h"
#include "search/QuerySql.h"
#include "search/Schema.h"
#include "search/Statement.h"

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

// A count of a large index is split into this many ranges of catalogs, each
// counted on a connection and thread of its own: a word in half of five
// million entries takes half a second on one. An index of fewer catalogs
// than kCatalogsPerRange a range is counted whole.
constexpr std::size_t kRanges = 4;
constexpr long long kCatalogsPerRange = 250;

// The first catalog id of each range after the first, the catalogs shared
// out evenly; none for an index counted whole.
std::vector<long long> rangeStarts(sqlite3* db) {
    const long long catalogs = pragmaValue(db, "SELECT count(*) FROM catalogs");
    const long long ranges = std::min<long long>(kRanges, catalogs / kCatalogsPerRange);
    std::vector<long long> starts;
    Statement s(db, "SELECT id FROM catalogs ORDER BY id LIMIT 1 OFFSET ?1");
    for (long long r = 1; r < ranges; ++r) {
        s.bind(1, r * catalogs / ranges);
        if (s.step()) starts.push_back(s.integer(0));
        s.reset();
    }
    return starts;
}

// The sums of the ranges' counts: their catalogs are apart, so are their
// catalog counts. Nothing when one was interrupted.
std::optional<MatchCount> sumOf(const std::vector<std::optional<MatchCount>>& parts) {
    MatchCount sum;
    for (const std::optional<MatchCount>& part : parts) {
        if (!part) return std::nullopt;
        if (!part->error.empty()) return part;
        sum.total += part->total;
        sum.catalogs += part->catalogs;
    }
    return sum;
}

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
    // A count comes after the list it counts: the window's thread goes first.
    yieldToForeground();
    std::vector<sqlite3*> conns;
    int connGeneration = -1;
    struct Closer {
        std::vector<sqlite3*>& dbs;
        ~Closer() {
            for (sqlite3*& db : dbs) closeConnection(db);
        }
    } closer{conns};
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] {
            return stopping_ || (asked_ != finished_ && !query_.empty());
        });
        if (stopping_) return;
        const std::uint64_t ticket = asked_;
        const std::string text = query_;
        lock.unlock();
        std::optional<MatchCount> done = countNow(ticket, text, conns, connGeneration);
        lock.lock();
        if (done && asked_ == ticket) {
            finished_ = ticket;
            result_ = std::move(*done);
        }
    }
}

// Nothing when a newer ticket superseded this one.
std::optional<MatchCount> MatchCounter::countNow(std::uint64_t ticket, const std::string& text,
                                                 std::vector<sqlite3*>& conns, int& connGeneration) {
    MatchCount count;
    const Query q = parseQuery(text);
    if (!q.error.empty() || q.selectsNothing()) return count;
    CountGuard guard{&newest_, ticket, nullptr};
    // The matches of the catalogs from first up to before end (-1: no bound).
    auto run = [&](sqlite3* on, long long first, long long end) -> std::optional<MatchCount> {
        sqlite3_progress_handler(on, kStepsBetweenChecks, &CountGuard::check, &guard);
        struct Unset {
            sqlite3* db;
            ~Unset() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
        } unset{on};
        try {
            Sql sql = matching(on, q, holdsDeadRows(on), first >= 0 || end >= 0 ? Reading::EveryOfRange : Reading::Every);
            const std::string id = sql.id();
            if (first >= 0) sql.condition(id + " >= ?", Value(rowId(first, 0)), false);
            if (end >= 0) sql.condition(id + " < ?", Value(rowId(end, 0)), false);
            return countAll(on, sql);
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
        auto closeAll = [&] {
            for (sqlite3*& c : conns) closeConnection(c);
            conns.clear();
        };
        if (connGeneration != generationNow) closeAll();
        connGeneration = generationNow;
        // Opened as they are first needed, kept for the next counts.
        auto connection = [&](std::size_t n, std::string& error) -> sqlite3* {
            if (n < conns.size() && conns[n]) return conns[n];
            if (conns.size() <= n) conns.resize(n + 1, nullptr);
            int rc;
            sqlite3* opened = openConnection(path, rc);
            if (!opened) {
                error = sqlite3_errstr(rc);
                return nullptr;
            }
            try {
                tuneConnection(opened, false);
            } catch (const DatabaseError& e) {
                closeConnection(opened);
                error = e.message;
                return nullptr;
            }
            return conns[n] = opened;
        };
        sqlite3* main = connection(0, count.error);
        if (!main) return count;
        std::vector<long long> starts;
        try {
            starts = rangeStarts(main);
        } catch (const DatabaseError& e) {
            closeAll();
            count.error = e.message;
            return count;
        }
        std::vector<std::optional<MatchCount>> parts(starts.size() + 1);
        std::vector<std::thread> helpers;
        for (std::size_t r = 1; r < parts.size(); ++r) {
            MatchCount failed;
            sqlite3* on = connection(r, failed.error);
            const long long first = starts[r - 1], end = r < starts.size() ? starts[r] : -1;
            if (!on) {
                parts[r] = failed;
                continue;
            }
            try {
                helpers.emplace_back([&, r, on, first, end] { parts[r] = run(on, first, end); });
            } catch (const std::system_error&) {
                parts[r] = run(on, first, end);   // no thread to be had: counted here
            }
        }
        parts[0] = run(main, -1, starts.empty() ? -1 : starts[0]);
        for (std::thread& h : helpers) h.join();
        std::optional<MatchCount> done = sumOf(parts);
        if (done && !done->error.empty()) closeAll();   // opened anew for the next count
        if (!done && !guard.superseded()) return count;  // cannot happen: no search shares them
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
        if (std::optional<MatchCount> done = run(store_.connection(), -1, -1)) return done;
        if (guard.superseded()) return std::nullopt;
    }
}

}  // namespace search
