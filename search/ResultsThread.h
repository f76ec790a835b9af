#pragma once
// The first results of a query on a thread of their own with a read
// connection of their own, so that the thread that asks (the window's) only
// asks and takes: while a pass writes, a search of a large index takes tens
// of milliseconds. Each request has a ticket, and only the newest is
// searched: an older search still running is interrupted.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "search/Concordance.h"
#include "search/Store.h"

namespace search {

class ResultsThread {
public:
    // The search as the asking thread would run it, on the main connection:
    // run here for an index in memory (there is no other connection to read
    // it) and after a damaged file was met, which that search builds anew.
    using OnMain = std::function<Results(const std::string& query, Order order, bool reverse, long limit)>;

    ResultsThread(Store& store, OnMain onMain) : store_(store), onMain_(std::move(onMain)) {}
    ~ResultsThread();
    ResultsThread(const ResultsThread&) = delete;
    ResultsThread& operator=(const ResultsThread&) = delete;

    std::uint64_t ask(const std::string& query, Order order, bool reverse, long limit);
    // The results of that ticket once they are in; nothing while it runs, nor
    // once a later ask() or cancel() superseded it.
    std::optional<Results> finished(std::uint64_t ticket) const;
    void cancel();
    // Interrupts the running search and ends the thread.
    void stop();

private:
    struct Request {
        std::string query;
        Order order = Order::Relevance;
        bool reverse = false;
        long limit = 0;
    };
    void loop();
    // Nothing when a newer ticket superseded this one. own: the thread's
    // connection, opened at generation (of Store::Where).
    std::optional<Results> searchNow(std::uint64_t ticket, const Request& request, sqlite3*& own, int& generation);

    Store& store_;
    OnMain onMain_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool stopping_ = false;
    std::uint64_t asked_ = 0;          // the newest ticket
    bool pending_ = false;             // asked_ is still to be searched
    Request request_;                  // its request
    std::uint64_t finished_ = 0;       // the ticket of result_
    Results result_;
    std::atomic<std::uint64_t> newest_{0};   // asked_, for the search's progress handler
};

}  // namespace search
