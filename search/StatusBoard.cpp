// Where the index stands, for the status line.
#include "search/StatusBoard.h"

namespace search {

Status StatusBoard::now() const {
    // The copy is made under the lock, so a reader gets one consistent state while a pass goes on
    // writing.
    std::lock_guard lock(mutex_);
    return status_;
}

void StatusBoard::setNote(const std::string& text) {
    std::lock_guard lock(mutex_);
    // Kept twice: status_.note is what is shown and may be replaced by passFailed(), while note_
    // lasts so that beginPass() can bring it back.
    note_ = text;
    status_.note = text;
}

void StatusBoard::setIndexing(bool indexing) {
    std::lock_guard lock(mutex_);
    status_.indexing = indexing;
}

void StatusBoard::beginPass(int total) {
    std::lock_guard lock(mutex_);
    status_.unreadable.clear();
    status_.note = note_;
    status_.done = 0;
    status_.total = total;
    status_.reading.clear();
    status_.entriesWritten = status_.entries = 0;
}

void StatusBoard::progress(int done, int total) {
    std::lock_guard lock(mutex_);
    status_.done = done;
    status_.total = total;
    status_.reading.clear();
    status_.entriesWritten = status_.entries = 0;
}

// Zeroes the entry counts, so it comes before the entriesWritten() calls for that catalog;
// progress() clears the path again.
void StatusBoard::reading(const std::string& path) {
    std::lock_guard lock(mutex_);
    status_.reading = path;
    status_.entriesWritten = status_.entries = 0;
}

void StatusBoard::entriesWritten(long written, long entries) {
    std::lock_guard lock(mutex_);
    status_.entriesWritten = written;
    status_.entries = entries;
}

// Leaves done, total and the indexing flag as they stand; setIndexing() changes the flag.
void StatusBoard::endPass(std::vector<std::string> unreadable) {
    std::lock_guard lock(mutex_);
    status_.unreadable = std::move(unreadable);
    status_.reading.clear();
    status_.entriesWritten = status_.entries = 0;
}

void StatusBoard::passFailed(const std::string& why) {
    std::lock_guard lock(mutex_);
    // Only the shown note is replaced, note_ is not.
    status_.note = "The search index could not be brought up to date: " + why;
    status_.fault = true;
}

void StatusBoard::folderUnreadable(const std::string& why) {
    // Called before the lock is taken, as passFailed() locks the same mutex, which is not
    // recursive.
    passFailed(why);
    std::lock_guard lock(mutex_);
    status_.folderUnreadable = true;
}

void StatusBoard::setFault(bool fault) {
    std::lock_guard lock(mutex_);
    status_.fault = fault;
    // An unreadable folder is one kind of fault, so it ends with the fault; the note stays until
    // another replaces it.
    if (!fault) status_.folderUnreadable = false;
}

void StatusBoard::setWaiting(bool waiting) {
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        status_.waiting = waiting;
        // Copied under the lock but called after its release, so the listener may call the board
        // itself without a deadlock. It runs on the caller's thread.
        if (waiting) listener = waitingListener_;
    }
    if (listener) listener();
}

void StatusBoard::whenWaiting(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    waitingListener_ = std::move(listener);
}

void StatusBoard::setUnreadableFolders(std::vector<std::string> folders) {
    std::lock_guard lock(mutex_);
    // Replaces the whole list; beginPass() does not clear it, unlike the unreadable catalogs.
    status_.unreadableFolders = std::move(folders);
}

}  // namespace search
