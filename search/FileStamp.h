#pragma once
// What tells the index that a catalog file changed: its size, modification
// time and inode.
#include <optional>
#include <string>

namespace search {

struct Stamp {
    long long size = 0, mtime = 0, inode = 0;
    bool operator==(const Stamp&) const = default;
};

// Nothing for a path that is no regular file (links followed).
std::optional<Stamp> stampOf(const std::string& path);

}  // namespace search
