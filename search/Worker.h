#pragma once
// The background thread that runs the passes the index is asked for: one at
// a time, a second request while one runs taken once it ends.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "search/StatusBoard.h"

namespace search {

class Worker {
public:
    using Pass = std::function<void(const std::string& directory)>;

    // cancel is set when the worker stops, for the running pass to end early.
    Worker(StatusBoard& board, std::atomic<bool>& cancel, Pass pass);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void request(const std::string& directory);
    bool busy() const;
    void wait();
    // Ends a running pass early and the thread with it.
    void stop();

private:
    void loop();

    StatusBoard& board_;
    std::atomic<bool>& cancel_;
    Pass pass_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool pending_ = false, running_ = false, stopping_ = false;
    std::string pendingDirectory_;
};

}  // namespace search
