#pragma once
// The count of every match of a query, on a thread of its own with read
// connections of its own, apart from the first results; a large index is
// counted in ranges of its catalogs at once, one connection each. Each count
// has a ticket, and only the newest ticket asked for is counted: an older
// count still running is interrupted.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/Concordance.h"
#include "search/Store.h"

namespace search {

class MatchCounter {
public:
    explicit MatchCounter(Store& store) : store_(store) {}
    ~MatchCounter();
    MatchCounter(const MatchCounter&) = delete;
    MatchCounter& operator=(const MatchCounter&) = delete;

    std::uint64_t ask(const std::string& query);
    // The count of that ticket once it is done; nothing while it runs, nor
    // once a later ask() or cancel() superseded it.
    std::optional<MatchCount> finished(std::uint64_t ticket) const;
    void cancel();
    // Interrupts the running count and ends the thread.
    void stop();

private:
    void loop();
    // conns: the counts' own connections, opened at connGeneration.
    std::optional<MatchCount> countNow(std::uint64_t ticket, const std::string& text,
                                       std::vector<sqlite3*>& conns, int& connGeneration);

    Store& store_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool stopping_ = false;
    std::uint64_t asked_ = 0;          // the newest ticket
    std::string query_;                // its query; "" when cancelled
    std::uint64_t finished_ = 0;       // the ticket of result_
    MatchCount result_;
    std::atomic<std::uint64_t> newest_{0};   // asked_, for the count's progress handler
};

}  // namespace search
