// The first results of the newest query on a thread of their own, by ticket.
#include "search/ResultsThread.h"

#include <utility>

#include "search/Lookup.h"
#include "search/Query.h"
#include "search/Schema.h"
#include "search/Transaction.h"

namespace search {

namespace {

// Interrupts a search once its ticket is not the newest any more.
struct SearchGuard {
    const std::atomic<std::uint64_t>* newest;
    std::uint64_t ticket;

    static int check(void* self) {
        const auto* g = static_cast<const SearchGuard*>(self);
        return g->newest->load() != g->ticket;
    }
};

// SQLite calls the handler after about this many steps of its machine:
// well under a millisecond.
constexpr int kStepsBetweenChecks = 1000;

}  // namespace

ResultsThread::~ResultsThread() { stop(); }

void ResultsThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        newest_ = ++asked_;
        pending_ = false;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t ResultsThread::ask(const std::string& query, Order order, bool reverse, long limit) {
    std::uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return 0;
        ticket = ++asked_;
        newest_ = ticket;
        request_ = {query, order, reverse, limit};
        pending_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    changed_.notify_all();
    return ticket;
}

std::optional<Results> ResultsThread::finished(std::uint64_t ticket) const {
    std::lock_guard lock(mutex_);
    if (ticket == 0 || finished_ != ticket || asked_ != ticket) return std::nullopt;
    return result_;
}

void ResultsThread::cancel() {
    std::lock_guard lock(mutex_);
    newest_ = ++asked_;
    pending_ = false;
}

void ResultsThread::loop() {
    sqlite3* own = nullptr;
    int generation = -1;
    struct Closer {
        sqlite3*& db;
        ~Closer() { closeConnection(db); }
    } closer{own};
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || pending_; });
        if (stopping_) return;
        const std::uint64_t ticket = asked_;
        const Request request = request_;
        pending_ = false;
        lock.unlock();
        std::optional<Results> done = searchNow(ticket, request, own, generation);
        lock.lock();
        if (done && asked_ == ticket) {
            finished_ = ticket;
            std::swap(result_, *done);
        }
        if (!done) continue;
        // The results replaced (or dropped) are freed without the lock the
        // window's thread asks and takes under.
        lock.unlock();
        done.reset();
        lock.lock();
    }
}

std::optional<Results> ResultsThread::searchNow(std::uint64_t ticket, const Request& request, sqlite3*& own,
                                                int& generation) {
    Results results;
    const Query q = parseQuery(request.query);
    results.queryError = q.error;
    if (!q.error.empty() || q.selectsNothing()) return results;
    auto onMain = [&] { return onMain_(request.query, request.order, request.reverse, request.limit); };
    const Store::Where where = store_.where();
    if (where.memory || !where.open) return onMain();
    if (generation != where.generation) closeConnection(own);
    generation = where.generation;
    SearchGuard guard{&newest_, ticket};
    try {
        if (!own) {
            int rc;
            own = openConnection(where.path, rc);
            if (!own) throw DatabaseError{rc, sqlite3_errstr(rc)};
            tuneConnection(own, false);
        }
        sqlite3_progress_handler(own, kStepsBetweenChecks, &SearchGuard::check, &guard);
        struct Unset {
            sqlite3* db;
            ~Unset() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
        } unset{own};
        // One snapshot for the matches and their rows, as on the main connection.
        Transaction reading(own, Transaction::forReading);
        lookUp(own, q, request.order, request.reverse, request.limit, false, results);
        reading.commit();
        return results;
    } catch (const DatabaseError& e) {
        if ((e.code & 0xFF) == SQLITE_INTERRUPT) {
            if (own && !sqlite3_get_autocommit(own)) closeConnection(own);   // its reading never ended
            return std::nullopt;
        }
        closeConnection(own);   // opened anew for the next search
        if (isDamage(e.code)) return onMain();
        Results failed;
        failed.error = e.message;
        return failed;
    }
}

}  // namespace search
