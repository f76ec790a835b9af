#pragma once
// The walk of the user's own folders that follows each pass over the
// catalogs: the last walk's tree read back, the folders walked with no lock
// held, the changes written on a connection of the walk's own, and the
// folders it could not read told to the status board.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "search/StatusBoard.h"
#include "search/Store.h"

namespace search {

class OwnWalk {
public:
    OwnWalk(Store& store, StatusBoard& board, const std::atomic<bool>& cancel)
        : store_(store), board_(board), cancel_(cancel) {}

    // The folders the next walks go through; from any thread. Until it is
    // called no walk is made: the files stay as the last walk found them.
    void setFolders(std::vector<std::string> folders);

    // Walks the folders and writes what changed since the last walk: on a
    // connection of its own (ownConnection) unless the index is in memory.
    void pass(bool ownConnection);

private:
    void runPass(bool ownConnection);

    Store& store_;
    StatusBoard& board_;
    const std::atomic<bool>& cancel_;
    std::mutex mutex_;
    std::optional<std::vector<std::string>> folders_;   // under mutex_
};

}  // namespace search
