#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a walk of the user's folders found, as plain records a caller can keep
// in tables of its own (a folders table and a files table) and hand back for
// the next walk. Times are nanoseconds since the epoch.
namespace yourfiles {

struct LocalFile {
    std::string name;            // as in its folder; its path is the folder's path, '/', name
    std::uint64_t size = 0;
    std::int64_t mtime = 0;

    bool operator==(const LocalFile&) const = default;
};

enum class FolderState : std::uint8_t {
    listed,       // read; its files below
    unreadable,   // could not be read; tried again on every walk
    repeated,     // a folder already walked under another path (a loop or a second link)
};

struct WalkedFolder {
    std::string path;            // a root as given (without trailing '/'), else parent '/' name
    std::int64_t mtime = 0;
    FolderState state = FolderState::listed;
    std::vector<LocalFile> files;   // in byte order of their names

    bool operator==(const WalkedFolder&) const = default;
};

struct FileTree {
    std::vector<WalkedFolder> folders;   // each folder before the folders inside it
    // When the walk began: a folder changed shortly before it was read is read
    // again next time, as an entry made in the same tick would not change its time.
    std::int64_t walkedAt = 0;
};

// What to do to the tables kept from the last walk to make them this walk's.
struct FolderChange {
    enum class Kind : std::uint8_t { added, changed, removed };
    Kind kind = Kind::added;
    std::string path;
    std::int64_t mtime = 0;          // added and changed: the folder's record now
    FolderState state = FolderState::listed;
    std::vector<LocalFile> filesAdded;      // an added folder: all its files
    std::vector<LocalFile> filesChanged;    // new size or time
    std::vector<std::string> filesRemoved;  // a removed folder: all its files
};

struct UnreadableFolder {
    std::string path;
    std::string why;
};

struct WalkResult {
    FileTree tree;
    std::vector<FolderChange> changes;        // in the order of the folders' walk, removals last
    std::vector<UnreadableFolder> unreadable;
};

}  // namespace yourfiles
