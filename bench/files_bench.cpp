// The walk of the user's folders beside find on the same tree: 100 000 files
// in 1 000 folders (empty files of a size of their own), walked from nothing
// and walked again unchanged, each beside the whole command
//   find DIR -type f -printf '%s %T@ %p\n' | wc -l
// in rounds that alternate which goes first; medians of the rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "yourfiles/FileWalk.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, which changes to the system's time cannot disturb.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy, so sorting leaves the caller's rounds in order. An even count gives the
// upper of the two middle values: with 4 rounds it is v[2], the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Ten "disks", each holding files and 99 folders of files: folders in all.
// Folders' times are set an hour back, as an archive's would be.
bool makeTree(const std::string& root, long files, int folders) {
    std::vector<std::string> dirs;
    // 1000 folders give 10 disks, and the 990 others are dealt round them by i % disks, so SUB10
    // lands in DISK0 and SUB11 in DISK1. Below 200 folders there is a single disk.
    const int disks = std::max(1, folders / 100);
    for (int d = 0; d < disks; ++d) dirs.push_back(root + "/DISK" + std::to_string(d));
    for (int i = disks; i < folders; ++i)
        dirs.push_back(dirs[static_cast<std::size_t>(i % disks)] + "/SUB" + std::to_string(i));
    for (const std::string& dir : dirs) fs::create_directories(dir);
    for (long i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/F%07ld.ZIP", i);
        const std::string path = dirs[static_cast<std::size_t>(i % folders)] + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // ftruncate sets the length without writing any data. File 0 gets 1000 bytes, file 1 gets
        // 8919, and no size exceeds 500999.
        if (fd < 0 || ftruncate(fd, 1000 + (i * 7919) % 500000) != 0) return false;
        close(fd);
    }
    // Must come after the files are made, because creating an entry in a folder renews that
    // folder's modification time. UTIME_OMIT leaves the access time alone.
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    for (const std::string& dir : dirs) utimensat(AT_FDCWD, dir.c_str(), times, 0);
    utimensat(AT_FDCWD, root.c_str(), times, 0);
    return true;
}

// The whole command's time, and the lines it counted.
double timeFind(const std::string& root, long* lines) {
    // The single quotes keep the shell from splitting or expanding the path; main refuses a path
    // that holds one itself.
    const std::string command = "find '" + root + "' -type f -printf '%s %T@ %p\\n' | wc -l";
    const auto start = Clock::now();
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char text[64] = {};
    if (!std::fgets(text, sizeof text, pipe)) text[0] = '\0';
    pclose(pipe);
    // Read after pclose, which waits for the shell to end, so the time covers starting and
    // finishing the whole pipeline.
    const double ms = msSince(start);
    *lines = std::atol(text);
    return ms;
}

long filesOf(const yourfiles::FileTree& tree) {
    long n = 0;
    for (const auto& folder : tree.folders) n += static_cast<long>(folder.files.size());
    return n;
}

void verdict(const char* what, double ms, double findMs, double ratioLimit, double msLimit) {
    const double ratio = ms / findMs;
    // An msLimit of 0 switches the absolute limit off and leaves only the ratio: 90 ms beside
    // find's 50 ms is 1.80 x, within a limit of 2.0.
    const bool over = ratio > ratioLimit || (msLimit > 0 && ms > msLimit);
    std::printf("%-36s %8.1f ms  find %8.1f ms  %.2f x (target <= %.1f x%s)%s\n", what, ms, findMs, ratio,
                ratioLimit, msLimit > 0 ? ", well under a second" : "", over ? "  OVER" : "");
}

}  // namespace

int main(int argc, char** argv) {
    long files = 100000;
    int folders = 1000;
    int rounds = 5;
    std::string tree;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--files" && i + 1 < argc) files = std::atol(argv[++i]);
        else if (a == "--folders" && i + 1 < argc) folders = std::atoi(argv[++i]);
        else if (a == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (a == "--tree" && i + 1 < argc) tree = argv[++i];
        else if (a.rfind("--benchmark", 0) == 0) {}   // make bench passes none, others may
        else {
            std::fprintf(stderr, "usage: %s [--files N] [--folders N] [--rounds N] [--tree DIR (kept)]\n", argv[0]);
            return 2;
        }
    }
    if (files < 1 || folders < 1 || rounds < 1) return 2;
    std::string scratch;
    if (tree.empty()) {
        scratch = (fs::temp_directory_path() / "morlevix-files-bench-XXXXXX").string();
        // mkdtemp writes the real name over the X's in scratch itself. With --tree, scratch stays
        // empty, and that is what spares the user's tree from removal at the end.
        if (!mkdtemp(scratch.data())) return 1;
        tree = scratch + "/tree";
    }
    tree = fs::absolute(tree).string();
    if (tree.find('\'') != std::string::npos) {
        std::fprintf(stderr, "the tree's path must not hold a quote\n");
        return 2;
    }
    auto start = Clock::now();
    // DISK0 marks a tree made earlier; it is then used as it stands, and --files and --folders
    // have no effect on it.
    if (!fs::exists(tree + "/DISK0")) {
        if (!makeTree(tree, files, folders)) {
            std::fprintf(stderr, "cannot make the tree in %s\n", tree.c_str());
            return 1;
        }
        std::printf("tree %s: %ld files in %d folders, made in %.1f s\n", tree.c_str(), files, folders,
                    msSince(start) / 1000);
    } else {
        std::printf("tree %s as it is\n", tree.c_str());
    }

    const std::vector<std::string> roots = {tree};
    long found = 0;
    timeFind(tree, &found);                                  // warms the caches for both
    yourfiles::FileTree last = yourfiles::FileWalk::walk(roots).tree;
    std::vector<double> findMs, walkMs, rewalkMs, findAgainMs;
    bool counted = true;
    for (int r = 0; r < rounds; ++r) {
        // Even rounds run find, walk, walk again, find; odd rounds run walk, find, find, walk
        // again. Each walk therefore has a find of its own beside it.
        const bool findFirst = r % 2 == 0;
        long lines = 0;
        if (findFirst) findMs.push_back(timeFind(tree, &lines));
        start = Clock::now();
        yourfiles::WalkResult walked = yourfiles::FileWalk::walk(roots);
        walkMs.push_back(msSince(start));
        if (!findFirst) findMs.push_back(timeFind(tree, &lines));
        counted = counted && lines == filesOf(walked.tree);

        // Copied before the clock starts, so the rewalk's time does not include duplicating the
        // tree.
        yourfiles::FileTree previous = walked.tree;
        if (!findFirst) findAgainMs.push_back(timeFind(tree, &lines));
        start = Clock::now();
        yourfiles::WalkResult again = yourfiles::FileWalk::walk(roots, std::move(previous));
        rewalkMs.push_back(msSince(start));
        if (findFirst) findAgainMs.push_back(timeFind(tree, &lines));
        // By now lines holds the second find's count in either order. The rewalk must report no
        // changes as well as match that count.
        counted = counted && again.changes.empty() && filesOf(again.tree) == lines;
        last = std::move(again.tree);
    }
    // DIFFER appears if any round's counts disagreed or the last rewalk differs from the warming
    // find; the exit status stays 0.
    std::printf("files found: walk %ld, find %ld%s\n", filesOf(last), found,
                counted && filesOf(last) == found ? "" : "  DIFFER");
    verdict("walk from nothing", median(walkMs), median(findMs), 2.0, 0);
    verdict("walk again, nothing changed", median(rewalkMs), median(findAgainMs), 1.5, 1000);

    if (!scratch.empty()) fs::remove_all(scratch);
    return 0;
}
