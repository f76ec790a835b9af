#pragma once
// The reading thread of a pass: it reads the catalogs the pass writes, in
// their order, a little ahead of the writer, so the writer only inserts.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/CatalogRows.h"

namespace search {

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
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next catalog, in the jobs' order; nothing once the pass is cancelled.
    std::optional<PreparedCatalog> next();

private:
    // Entries read and not yet written, beyond one catalog.
    static constexpr long kAhead = 20000;

    void read();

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

}  // namespace search
