#pragma once
// The turns of the processes and threads that use one index file: a lock
// file beside the database, with one byte a writer holds for its pass and
// another held while the database is opened and its tables made, so that two
// viewers starting on a new cache never both make them. Each object is an
// open file of its own, so two of them in one process exclude each other too.
#include <atomic>
#include <functional>
#include <string>

namespace search {

class TurnLock {
public:
    enum class Turn { Pass = 0, Opening = 1 };

    // The lock file is made (mode 0600) when missing; a file that cannot be
    // opened gives a lock that never waits.
    explicit TurnLock(const std::string& path);
    ~TurnLock();
    TurnLock(const TurnLock&) = delete;
    TurnLock& operator=(const TurnLock&) = delete;

    bool usable() const { return fd_ >= 0; }
    bool tryTake(Turn turn);
    // Waits for the turn, telling waiting() once when another holds it;
    // false when cancelled first.
    bool take(Turn turn, const std::atomic<bool>& cancel, const std::function<void()>& waiting = {});
    void release(Turn turn);

private:
    int fd_ = -1;
    bool held_[2] = {false, false};
};

// Holds a turn taken while it lives; a null lock holds nothing.
class TurnHeld {
public:
    TurnHeld(TurnLock* lock, TurnLock::Turn turn, bool taken) : lock_(lock), turn_(turn), taken_(lock && taken) {}
    ~TurnHeld() {
        if (taken_) lock_->release(turn_);
    }
    TurnHeld(const TurnHeld&) = delete;
    TurnHeld& operator=(const TurnHeld&) = delete;
    bool taken() const { return taken_; }

private:
    TurnLock* lock_;
    TurnLock::Turn turn_;
    bool taken_;
};

}  // namespace search
