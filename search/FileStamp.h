#pragma once
// What tells the index that a catalog file changed: its size, modification
// time and inode; for one file, and for every file a folder lists.
#include <optional>
#include <string>
#include <vector>

namespace search {

struct Stamp {
    long long size = 0, mtime = 0, inode = 0;
    bool operator==(const Stamp&) const = default;
};

// Nothing for a path that is no regular file (links followed).
std::optional<Stamp> stampOf(const std::string& path);

// The stamps of directory's files names, in their order, as stampOf gives
// them (directory ends in '/').
std::vector<std::optional<Stamp>> stampsIn(const std::string& directory, const std::vector<std::string>& names);

}  // namespace search
