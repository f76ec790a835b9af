#pragma once
// A pass that brings the index up to date with the catalogs folder: the plan
// carried out, catalogs read ahead and written in batches on a connection
// of the pass's own, the merge settings of a large pass and its entries'
// name index made once at its end, the dead rows'
// clear-out and the word listing at its end. Also the refresh of one catalog
// before a result of it opens.
#include <atomic>
#include <string>

#include "search/FolderScan.h"
#include "search/StatusBoard.h"
#include "search/Store.h"

namespace search {

class Writer {
public:
    Writer(Store& store, StatusBoard& board, const std::atomic<bool>& cancel)
        : store_(store), board_(board), cancel_(cancel) {}

    // Brings the index of directory up to date with its catalogs, after
    // forgetting all it held when anew: on a connection of the pass's own
    // (ownConnection) unless the index is in memory, in its turn after any
    // other viewer's pass over the same index. On a damaged database it
    // starts once more on a new one; on a file that cannot take it whole (a
    // full disk), once more in memory.
    void pass(const std::string& directory, bool ownConnection, bool anew = false);

    // Re-indexes one catalog if it changed since it was indexed. True when
    // the index holds it afterwards.
    bool refresh(const std::string& catalogPath);

private:
    // early: the folder as listed while the index was opened, used unless
    // the pass had to wait for its turn.
    void runPass(const std::string& directory, bool ownConnection, bool anew, FolderScan& early);

    Store& store_;
    StatusBoard& board_;
    const std::atomic<bool>& cancel_;
};

}  // namespace search
