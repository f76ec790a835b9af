#pragma once
// What tells the index that a catalog file changed: its size, modification
// time and inode, asked of a path or of a name in an open folder.
#include <optional>
#include <string>

namespace search {

struct Stamp {
    long long size = 0, mtime = 0, inode = 0;
    bool operator==(const Stamp&) const = default;
};

// Nothing for a path that is no regular file (links followed).
std::optional<Stamp> stampOf(const std::string& path);

// The same for the file name in the open folder folder.
std::optional<Stamp> stampAt(int folder, const std::string& name);

}  // namespace search
