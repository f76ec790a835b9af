#pragma once
// The catalogs a folder lists and their stamps, asked while the caller opens
// the index: helper threads begin at once, and get() does on the caller's
// thread whatever no helper has begun. A helper that the system starts late
// (often a whole time slice on a busy machine) so costs nothing; the first
// that runs lists the folder, and all share the stamps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/FileStamp.h"

namespace search {

// The catalogs a folder holds, in order, and their stamps.
struct FolderListing {
    std::vector<std::string> names;
    std::vector<std::optional<Stamp>> stamps;
};

class FolderScan {
public:
    FolderScan() = default;
    // directory ends in '/'.
    explicit FolderScan(const std::string& directory);
    // A scan given up: its helpers stamp no more.
    ~FolderScan();
    FolderScan(FolderScan&& other) noexcept = default;
    FolderScan& operator=(FolderScan&& other) noexcept;

    // A scan was begun and its listing not yet taken.
    bool valid() const { return state_ != nullptr; }
    // The listing; once, it leaves the scan empty. The helpers never make
    // the caller wait for them to start, only for a few names they hold.
    FolderListing get();

    struct State;

private:
    void giveUp();

    std::shared_ptr<State> state_;
};

}  // namespace search
