// The lock file beside an index: open-file-description locks on its bytes.
#include "search/TurnLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace search {

namespace {

bool setLock(int fd, short type, int byte, bool wait) {
    // The zeroed struct matters: the F_OFD commands fail unless l_pid is 0.
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) == 0) return true;
        // A signal only interrupts the call, so it is tried again; any other error, such as a byte
        // locked elsewhere, counts as not taken.
        if (errno != EINTR) return false;
    }
}

}  // namespace

TurnLock::TurnLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

TurnLock::~TurnLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool TurnLock::tryTake(Turn turn) {
    const int byte = static_cast<int>(turn);
    // Without a file each take succeeds but held_ stays false, so release() has nothing to undo.
    if (fd_ < 0) return true;
    // Takes are not counted: after two by the same object, one release() frees the byte.
    if (held_[byte]) return true;
    held_[byte] = setLock(fd_, F_WRLCK, byte, false);
    return held_[byte];
}

bool TurnLock::take(Turn turn, const std::atomic<bool>& cancel, const std::function<void()>& waiting) {
    // Tried before cancel is looked at, so a free turn is taken even when cancel is already set.
    if (tryTake(turn)) return true;
    if (waiting) waiting();
    // Polled rather than blocked on, so that a cancelled pass ends at once.
    while (!cancel) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (tryTake(turn)) return true;
    }
    return false;
}

void TurnLock::release(Turn turn) {
    const int byte = static_cast<int>(turn);
    if (fd_ < 0 || !held_[byte]) return;
    setLock(fd_, F_UNLCK, byte, false);
    held_[byte] = false;
}

}  // namespace search
