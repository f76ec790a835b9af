// The background thread that runs the passes.
#include "search/Worker.h"

namespace search {

Worker::Worker(StatusBoard& board, std::atomic<bool>& cancel, Pass pass)
    : board_(board), cancel_(cancel), pass_(std::move(pass)) {}

Worker::~Worker() { stop(); }

void Worker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Both flags change under mutex_, so loop() cannot miss them between testing its condition
        // and going to sleep.
        cancel_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::request(const std::string& directory) {
    {
        std::lock_guard lock(mutex_);
        // Only the latest folder is kept: requests for A and then B during a pass lead to one more
        // pass, over B.
        pendingDirectory_ = directory;
        pending_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    board_.setIndexing(true);
    changed_.notify_all();
}

bool Worker::busy() const {
    std::lock_guard lock(mutex_);
    return pending_ || running_;
}

void Worker::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !pending_ && !running_; });
}

void Worker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || pending_; });
        if (stopping_) return;
        // Copied because request() may overwrite the member while the pass runs unlocked.
        const std::string directory = pendingDirectory_;
        pending_ = false;
        // Set in the same locked stretch that clears pending_, so busy() and wait() never see an
        // idle moment between.
        running_ = true;
        board_.setIndexing(true);
        lock.unlock();
        pass_(directory);
        lock.lock();
        running_ = false;
        // Still true on the board if a request arrived during the pass.
        board_.setIndexing(pending_);
        changed_.notify_all();
    }
}

}  // namespace search
