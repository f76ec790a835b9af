#pragma once
#include <functional>
#include <string>
#include <vector>

#include "yourfiles/FileTree.h"

namespace yourfiles {

// Walks the user's folders for their files: regular files only, links to
// files and folders followed, a folder met again (by device and inode) walked
// once, entries whose name begins with '.' passed over, other kinds of file
// never opened. Nothing in the folders is ever opened for writing, moved or
// renamed; files are only looked at (stat), folders only listed.
//
// Given the last walk's tree, a folder whose time is the one it had (and that
// had settled before that walk) is not listed again: its known files are
// looked at one by one, which finds a file rewritten in place, and its known
// folders are walked in turn. Anything else about it is unexpected (a known
// file gone or no longer a file) and has it listed again after all.
class FileWalk {
public:
    // Seams for tests: called before a folder is listed, before an entry
    // found in a listing is looked at, and before a folder is opened, where a
    // non-zero errno fails that open as if the system had.
    struct Hooks {
        std::function<void(const std::string& folder)> beforeList;
        std::function<void(const std::string& folder, const std::string& name)> beforeStat;
        std::function<int(const std::string& folder)> refuseOpen;
    };

    static WalkResult walk(const std::vector<std::string>& roots, FileTree previous = {},
                           const Hooks* hooks = nullptr);
};

}  // namespace yourfiles
