#pragma once
// Where the index stands, for the Find window's status line: whether a pass
// runs and how far it is, the catalogs and own-file folders it could not read, and the note on a
// bad state; read from any thread.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "search/Concordance.h"

namespace search {

class StatusBoard {
public:
    Status now() const;

    // A note that lasts, on where the index lives.
    void setNote(const std::string& text);
    void setIndexing(bool indexing);

    // A pass over total catalogs begins: the unreadable ones are forgotten
    // and the lasting note is shown again.
    void beginPass(int total);
    // done catalogs of total are checked: none is being written.
    void progress(int done, int total);
    // That catalog is being written; so far entriesWritten of its entries.
    void reading(const std::string& path);
    void entriesWritten(long written, long entries);
    void endPass(std::vector<std::string> unreadable);
    void passFailed(const std::string& why);
    // The own-file folders the last walk could not read.
    void setUnreadableFolders(std::vector<std::string> folders);
    // The catalogs folder could not be listed: the pass changed nothing.
    void folderUnreadable(const std::string& why);
    void setFault(bool fault);
    // Waiting for another viewer's pass; the listener hears each wait begin.
    void setWaiting(bool waiting);
    void whenWaiting(std::function<void()> listener);

private:
    mutable std::mutex mutex_;
    Status status_;
    std::string note_;
    std::function<void()> waitingListener_;
};

}  // namespace search
