/*
 * Compares folders on disk with the tree of the last walk and yields a new tree plus the changes
 * that turn the old one into it. Each folder taken from a stack is first tried against its old
 * record; if that does not hold, it is listed afresh and the two file lists are merged. Either way
 * one function files the outcome, marks the old record as met, and the folders inside go on the
 * stack. Old records never met by the end become removals, so that step has to come after all
 * roots are done.
 */
#include "yourfiles/FileWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace yourfiles {

namespace {

// Stands for "no record in the last walk" wherever an index into its folders is expected.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// How long before a walk a folder must have last changed for its time to be trusted next time.
constexpr std::int64_t kSettle = 2'000'000'000;

std::int64_t nanos(const timespec& t) {
    // Widened to 64 bits before multiplying: 2 s and 5 ns give 2'000'000'005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanos(t);
}

std::string joined(const std::string& parent, std::string_view name) {
    std::string path;
    path.reserve(parent.size() + 1 + name.size());
    path = parent;
    // A parent of "/" already ends in the separator, so the result is "/a" and not "//a"; paths
    // are compared as text with the last walk's, so both must be spelt alike.
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// "/a/b" gives "/a", "/a" gives "/", "/" gives itself, and a name without a slash gives an empty
// view. The result points into the argument's characters, which must outlive it.
std::string_view parentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string_view lastName(std::string_view path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// Inode numbers are unique only within one device, so both are needed to tell two folders apart.
struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
};

struct IdentityHash {
    std::size_t operator()(const Identity& id) const {
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.inode) * 0x9E3779B97F4A7C15ull ^
                                          static_cast<std::uint64_t>(id.device));
    }
};

// The order that difference() relies on: both lists it merges must be sorted by this same
// comparison.
bool byName(const LocalFile& a, const LocalFile& b) { return a.name < b.name; }

LocalFile fileOf(std::string name, const struct stat& info) {
    return {std::move(name), static_cast<std::uint64_t>(info.st_size), nanos(info.st_mtim)};
}

// A folder waiting to be walked: its path, its record in the last walk and,
// for one found inside another, what stat said of it there.
struct Pending {
    std::string path;
    // Index into the last walk's folders, or kNone.
    std::size_t previous = kNone;
    // A root comes without a stat result, so visit() fetches it; a missing root is reported, while
    // a missing inner folder is not.
    bool root = false;
    struct stat info {};
};

// Good for one run: the result is moved out at the end, and so are the file names of removed
// folders.
class Walker {
public:
    Walker(FileTree previous, const FileWalk::Hooks* hooks)
        : previous_(std::move(previous)), hooks_(hooks ? *hooks : FileWalk::Hooks{}) {
        const std::size_t n = previous_.folders.size();
        seen_.assign(n, false);
        children_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::vector<LocalFile>& files = previous_.folders[i].files;
            // The caller's tables may return files in another order, and the merge in difference()
            // needs them sorted.
            if (!std::is_sorted(files.begin(), files.end(), byName))
                std::sort(files.begin(), files.end(), byName);
            index_.emplace(previous_.folders[i].path, i);
        }
        // A second pass, because a parent's record may stand after its child's and the index must
        // be complete first.
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view parent = parentOf(previous_.folders[i].path);
            // "/" is its own parent; without this check it would be listed among its own children.
            if (parent.empty() || parent == previous_.folders[i].path) continue;
            if (const auto it = index_.find(parent); it != index_.end()) children_[it->second].push_back(i);
        }
        for (auto& list : children_)
            std::sort(list.begin(), list.end(), [this](std::size_t a, std::size_t b) {
                return previous_.folders[a].path < previous_.folders[b].path;
            });
    }

    WalkResult run(const std::vector<std::string>& roots) {
        // Taken before anything is looked at, so a change made during the walk counts as too
        // recent to be trusted next time.
        result_.tree.walkedAt = now();
        for (const std::string& given : roots) {
            std::string root = given;
            while (root.size() > 1 && root.back() == '/') root.pop_back();
            // An empty root names nothing. "/" keeps its slash above, while "/home//" becomes
            // "/home", the spelling the records use.
            if (root.empty()) continue;
            pending_.push_back({root, previousOf(root), true, {}});
            while (!pending_.empty()) {
                // Moved out before the pop, since visit() pushes onto this same stack.
                Pending next = std::move(pending_.back());
                pending_.pop_back();
                visit(std::move(next));
            }
        }
        // Whatever no record() call has marked was not met in this walk: deleted, under a root no
        // longer given, or below a folder that could not be read.
        for (std::size_t i = 0; i < previous_.folders.size(); ++i) {
            if (seen_[i]) continue;
            WalkedFolder& gone = previous_.folders[i];
            FolderChange change;
            change.kind = FolderChange::Kind::removed;
            change.path = gone.path;
            change.mtime = gone.mtime;
            change.state = gone.state;
            for (LocalFile& file : gone.files) change.filesRemoved.push_back(std::move(file.name));
            result_.changes.push_back(std::move(change));
        }
        return std::move(result_);
    }

private:
    std::size_t previousOf(std::string_view path) const {
        const auto it = index_.find(path);
        return it == index_.end() ? kNone : it->second;
    }

    void visit(Pending folder) {
        if (!recorded_.insert(folder.path).second) return;   // a root inside another root
        if (folder.root && stat(folder.path.c_str(), &folder.info) != 0) {
            const int error = errno;
            // A failed stat leaves nothing to rely on; cleared, the folder is recorded with time
            // 0.
            folder.info = {};
            unreadable(folder, error);
            return;
        }
        // Matters for roots, which may name a plain file; inner folders were found to be
        // directories before being queued.
        if (!S_ISDIR(folder.info.st_mode)) {
            unreadable(folder, ENOTDIR);
            return;
        }
        // Entered before the folder's contents are looked at, so a link inside it leading back to
        // it is caught. With /a/loop pointing to /a, /a/loop is recorded as repeated and nothing
        // below it is queued, which ends the loop.
        if (!visited_.insert({folder.info.st_dev, folder.info.st_ino}).second) {
            record(folder, {folder.path, nanos(folder.info.st_mtim), FolderState::repeated, {}}, {});
            return;
        }
        // A false answer leaves no trace in the result, so list() can start afresh.
        if (folder.previous != kNone && unchanged(folder)) return;
        list(folder);
    }

    int refused(const std::string& path) const {
        return hooks_.refuseOpen ? hooks_.refuseOpen(path) : 0;
    }

    // The known files and folders of a folder whose time has not moved, each
    // looked at where it should be; false, having done nothing, when one is
    // not what it was.
    bool unchanged(const Pending& folder) {
        const WalkedFolder& before = previous_.folders[folder.previous];
        const std::int64_t mtime = nanos(folder.info.st_mtim);
        // The time must also have settled before the last walk: with that walk at 10 s, a folder
        // changed at 8 s is trusted (8 + 2 is not past 10), one changed at 8.5 s is listed again.
        if (before.state != FolderState::listed || before.mtime != mtime ||
            before.mtime + kSettle > previous_.walkedAt)
            return false;
        // A folder shut since is to be named, even when nothing in it needs looking at.
        if (refused(folder.path) || faccessat(AT_FDCWD, folder.path.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
            return false;
        // O_PATH gives a handle for looking up names without opening the folder for reading, so it
        // proves no read permission; the access check above does that.
        const int fd = open(folder.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info;
        // The path may have come to name another folder since the stat, so the opened one must
        // have the same device and inode.
        bool same = fstat(fd, &info) == 0 && info.st_dev == folder.info.st_dev &&
                    info.st_ino == folder.info.st_ino;

        std::vector<LocalFile> files;
        std::vector<LocalFile> changed;
        files.reserve(before.files.size());
        for (const LocalFile& known : before.files) {
            if (!same) break;
            if (fstatat(fd, known.name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) {
                same = false;
                break;
            }
            files.push_back(fileOf(known.name, info));
            // Rewriting a file in place leaves the folder's time alone, so size and time are
            // compared file by file.
            if (files.back() != known) changed.push_back(files.back());
        }
        std::vector<Pending> inside;
        for (std::size_t child : children_[folder.previous]) {
            if (!same) break;
            const std::string& path = previous_.folders[child].path;
            Pending next{path, child, false, {}};
            if (fstatat(fd, std::string(lastName(path)).c_str(), &next.info, 0) != 0 ||
                !S_ISDIR(next.info.st_mode)) {
                same = false;
                break;
            }
            inside.push_back(std::move(next));
        }
        // The loops above break instead of returning so that the descriptor is closed on every way
        // out.
        close(fd);
        if (!same) return false;

        // Recorded and queued only after every known entry has passed; doing so earlier would
        // leave half a result behind when a later entry fails.
        record(folder, {folder.path, mtime, FolderState::listed, std::move(files)}, std::move(changed));
        queue(std::move(inside));
        return true;
    }

    void list(const Pending& folder) {
        if (hooks_.beforeList) hooks_.beforeList(folder.path);
        int error = refused(folder.path);
        // Never blocks, whatever stands there by now: O_DIRECTORY opens nothing else.
        const int fd = error ? -1 : open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            unreadable(folder, error ? error : errno);
            return;
        }
        // On success the stream owns fd, and closedir() closes it; on failure fd is still ours,
        // and errno is saved before close() can change it.
        DIR* dir = fdopendir(fd);
        if (!dir) {
            error = errno;
            close(fd);
            unreadable(folder, error);
            return;
        }
        std::vector<LocalFile> files;
        std::vector<Pending> inside;
        struct stat info;
        for (;;) {
            // readdir() returns null both at the end and on an error, and only errno tells them
            // apart. The calls made for the previous entry may have set it, so it is cleared each
            // time.
            errno = 0;
            const dirent* entry = readdir(dir);
            if (!entry) {
                error = errno;
                break;
            }
            const char* name = entry->d_name;
            if (name[0] == '.') continue;   // hidden, and "." and ".."
            const unsigned char type = entry->d_type;
            // Sockets, pipes and devices are dropped without a stat. Links and DT_UNKNOWN, which
            // some file systems give for everything, are decided by the stat below.
            if (type != DT_REG && type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) continue;
            if (hooks_.beforeStat) hooks_.beforeStat(folder.path, name);
            // Gone since the listing, a link to nothing or to a loop: passed over.
            if (fstatat(fd, name, &info, 0) != 0) continue;
            if (S_ISREG(info.st_mode)) {
                files.push_back(fileOf(name, info));
            } else if (S_ISDIR(info.st_mode)) {
                // The stat result travels with the folder, so visit() need not repeat it; the old
                // record is looked up once the list is complete.
                inside.push_back({joined(folder.path, name), kNone, false, info});
            }
        }
        closedir(dir);
        // A listing cut short is thrown away whole, as its missing entries would pass for deleted
        // ones.
        if (error) {
            unreadable(folder, error);
            return;
        }
        std::sort(files.begin(), files.end(), byName);
        std::sort(inside.begin(), inside.end(),
                  [](const Pending& a, const Pending& b) { return a.path < b.path; });
        for (Pending& next : inside) next.previous = previousOf(next.path);

        // The time is from the stat made before the listing, so an entry added meanwhile moves the
        // folder's time past the recorded one and the next walk lists it again.
        WalkedFolder now{folder.path, nanos(folder.info.st_mtim), FolderState::listed, std::move(files)};
        FolderChange change;
        if (folder.previous != kNone) difference(previous_.folders[folder.previous], now, change);
        record(folder, std::move(now), std::move(change.filesChanged), std::move(change.filesAdded),
               std::move(change.filesRemoved));
        queue(std::move(inside));
    }

    // The files added, changed and removed between two records of a folder.
    static void difference(const WalkedFolder& before, const WalkedFolder& now, FolderChange& change) {
        if (before.state != FolderState::listed) {   // nothing was known of its files
            change.filesAdded = now.files;
            return;
        }
        const std::vector<LocalFile>& a = before.files;
        std::size_t i = 0, j = 0;
        // A merge of two sorted lists. With a, b before and b, c now: a is smaller and so removed,
        // b matches and is compared, c is left over and so added.
        while (i < a.size() || j < now.files.size()) {
            if (j == now.files.size() || (i < a.size() && a[i].name < now.files[j].name)) {
                change.filesRemoved.push_back(a[i++].name);
            } else if (i == a.size() || now.files[j].name < a[i].name) {
                change.filesAdded.push_back(now.files[j++]);
            } else {
                if (a[i] != now.files[j]) change.filesChanged.push_back(now.files[j]);
                ++i;
                ++j;
            }
        }
    }

    // An inner folder that has vanished gets no record, so its old one stays unmarked and run()
    // reports it removed. Otherwise all files known in it are reported removed, and its inner
    // folders are not queued.
    void unreadable(const Pending& folder, int error) {
        // A folder found inside another that has gone since is simply not there.
        if (!folder.root && error == ENOENT) return;
        result_.unreadable.push_back({folder.path, std::strerror(error)});
        const std::int64_t mtime = nanos(folder.info.st_mtim);
        std::vector<std::string> removed;
        if (folder.previous != kNone)
            for (const LocalFile& file : previous_.folders[folder.previous].files) removed.push_back(file.name);
        record(folder, {folder.path, mtime, FolderState::unreadable, {}}, {}, {}, std::move(removed));
    }

    // Keeps the folder's record and says what changed since the last walk's.
    void record(const Pending& folder, WalkedFolder now, std::vector<LocalFile> changed,
                std::vector<LocalFile> added = {}, std::vector<std::string> removed = {}) {
        FolderChange change;
        // With no old record all files count as added, taken from the record itself, so callers
        // need not pass them.
        if (folder.previous == kNone) {
            change.kind = FolderChange::Kind::added;
            change.filesAdded = now.files;
        } else {
            // Marked even when nothing changed, or run() would report the folder as removed.
            seen_[folder.previous] = true;
            const WalkedFolder& before = previous_.folders[folder.previous];
            if (before.mtime == now.mtime && before.state == now.state && changed.empty() &&
                added.empty() && removed.empty()) {
                // An unchanged folder yields no change but still belongs in the new tree, which
                // has to be complete for the next walk.
                result_.tree.folders.push_back(std::move(now));
                return;
            }
            change.kind = FolderChange::Kind::changed;
            change.filesAdded = std::move(added);
            change.filesChanged = std::move(changed);
            change.filesRemoved = std::move(removed);
        }
        change.path = now.path;
        change.mtime = now.mtime;
        change.state = now.state;
        result_.changes.push_back(std::move(change));
        result_.tree.folders.push_back(std::move(now));
    }

    // Walked next, in name order, each before what follows it.
    void queue(std::vector<Pending> inside) {
        // Pushed in reverse because the stack is popped from the back: a, b, c go in as c, b, a.
        // Folders found in a then land above b, so all of a's subtree is walked before b.
        for (auto it = inside.rbegin(); it != inside.rend(); ++it) pending_.push_back(std::move(*it));
    }

    FileTree previous_;
    FileWalk::Hooks hooks_;
    // The keys are views of the paths in previous_, so those strings must not be moved, changed or
    // reallocated while this is in use.
    std::unordered_map<std::string_view, std::size_t> index_;
    // For each old folder, the indices of the old folders directly inside it, in path order.
    std::vector<std::vector<std::size_t>> children_;
    std::vector<bool> seen_;
    // Folders by identity, to catch one reached under two paths; recorded_ holds paths, to catch
    // one path reached twice, which needs no second record.
    std::unordered_set<Identity, IdentityHash> visited_;
    std::unordered_set<std::string> recorded_;
    std::vector<Pending> pending_;
    WalkResult result_;
};

}  // namespace

// All state lives in a Walker made for this call, so nothing carries over between walks except the
// tree the caller hands back.
WalkResult FileWalk::walk(const std::vector<std::string>& roots, FileTree previous, const Hooks* hooks) {
    return Walker(std::move(previous), hooks).run(roots);
}

}  // namespace yourfiles
