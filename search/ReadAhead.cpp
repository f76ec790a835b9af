// The reading thread of a pass, a little ahead of the writer.
#include "search/ReadAhead.h"

#include "support/Alert.h"

namespace search {

// The join waits out a catalog still being prepared, as read() looks at stopping_ only between
// jobs.
ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::optional<PreparedCatalog> ReadAhead::next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
    // Catalogs read before a failure are still handed out; the failure is thrown once they are
    // gone.
    if (ready_.empty()) {
        if (failure_) std::rethrow_exception(failure_);
        return std::nullopt;
    }
    PreparedCatalog catalog = std::move(ready_.front());
    ready_.pop_front();
    // The same weight read() added; the 1 makes a catalog without entries count too.
    waiting_ -= static_cast<long>(catalog.entries.size()) + 1;
    changed_.notify_all();
    return catalog;
}

void ReadAhead::read() {
    alert::ThreadHandler quiet(&quietAlert);
    try {
        for (const Job& job : jobs_) {
            {
                std::unique_lock lock(mutex_);
                // Checked before the size is known: at 19999 a catalog of 50000 entries is still
                // read, making 70000.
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
    // Reached after a break or a failure too, else next() would wait forever.
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

}  // namespace search
