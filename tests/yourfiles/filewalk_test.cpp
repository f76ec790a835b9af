/*
 * Builds small trees of files, links and FIFOs on disk, walks them with FileWalk::walk and
 * compares the result as lines of text with paths relative to the tree. The fixture holds both
 * halves: helpers that make and date entries, and helpers that turn a WalkResult into lines. A
 * walk can be given the tree kept from an earlier one, and the tests then also check which folders
 * were listed again, as told by the beforeList hook. That choice hangs on folder times, so the
 * tests set them by hand where a folder must count as long unchanged.
 */
#include "yourfiles/FileWalk.h"
#include "tests/common/FolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace yourfiles;
using Lines = std::vector<std::string>;

// Its helpers are public: the cases' tables make their trees through them.
class FileWalkTest : public fixture::FolderTest {
public:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        tree = folder("tree");
    }

    // Parent folders are made first, so a case can name a deep path alone. Writing an existing
    // path again replaces its content: sub/B.ZIP goes from 20 bytes to 25 that way.
    void file(const std::string& path, std::size_t size) {
        fs::create_directories((tree / path).parent_path());
        writeFile(tree / path, std::string(size, 'x'));
    }
    void dir(const std::string& path) { fs::create_directories(tree / path); }
    void link(const std::string& path, const std::string& target) {
        fs::create_directories((tree / path).parent_path());
        fs::create_symlink(target, tree / path);
    }
    // A failed ASSERT_EQ leaves only this helper; the caller goes on with its test marked as
    // failed.
    void fifo(const std::string& path) { ASSERT_EQ(mkfifo((tree / path).c_str(), 0644), 0); }

    // A folder's time set to that many seconds after an hour ago, as if it had
    // changed long before the walk.
    void settle(const std::string& path, int seconds = 0) {
        // The first entry is the access time, left as it is by UTIME_OMIT; the second is the
        // modification time.
        const timespec times[2] = {{0, UTIME_OMIT}, {base_ + seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (tree / path).c_str(), times, 0), 0) << path;
    }
    void settleAll() {
        settle("");
        // The iterator does not go into linked folders, but is_directory() follows a link, hence
        // the second check: settling a link would set the time of the folder it points to. The
        // order of the folders does not matter, as setting one's time leaves its parent's alone.
        for (const auto& entry : fs::recursive_directory_iterator(tree))
            if (entry.is_directory() && !entry.is_symlink()) settle(relative(entry.path().string()));
    }

    // With the tree at /t/tree, "/t/tree/sub/X" gives "sub/X" and the tree itself gives "". The
    // '/' added before comparing keeps a neighbour such as /t/tree2 from passing as inside; a path
    // outside comes back whole.
    std::string relative(const std::string& path) const {
        const std::string top = tree.string();
        if (path == top) return "";
        return path.rfind(top + "/", 0) == 0 ? path.substr(top.size() + 1) : path;
    }
    std::string at(const std::string& folder, const std::string& name) const {
        const std::string r = relative(folder);
        return r.empty() ? name : r + "/" + name;
    }

    // "path size" of every file found, in path order.
    Lines filesOf(const WalkResult& result) const {
        Lines lines;
        for (const WalkedFolder& f : result.tree.folders)
            for (const LocalFile& file : f.files) lines.push_back(at(f.path, file.name) + " " + std::to_string(file.size));
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // Left in the walk's own order, unlike filesOf, so that the tests also check which folder
    // comes first.
    Lines foldersOf(const WalkResult& result) const {
        // Indexed by the numeric value of the state, so the order here has to follow that of its
        // enum.
        static const char* const states[] = {"", " (unreadable)", " (repeated)"};
        Lines lines;
        for (const WalkedFolder& f : result.tree.folders)
            lines.push_back(relative(f.path) + states[static_cast<int>(f.state)]);
        return lines;
    }
    // Also expects a reason with each folder, so every test that calls this checks that too.
    Lines unreadableOf(const WalkResult& result) const {
        Lines lines;
        for (const UnreadableFolder& u : result.unreadable) {
            EXPECT_FALSE(u.why.empty()) << u.path;
            lines.push_back(relative(u.path));
        }
        return lines;
    }
    // "+dir p", "~dir p", "-dir p" for folders, "+ p", "~ p", "- p" for files, sorted.
    Lines changesOf(const WalkResult& result) const {
        // Indexed by the numeric value of the change's kind, so the two orders have to agree.
        static const char* const kinds[] = {"+", "~", "-"};
        Lines lines;
        for (const FolderChange& c : result.changes) {
            const std::string kind = kinds[static_cast<int>(c.kind)];
            // A folder gets its line even when only a file in it changed: a rewritten sub/B.ZIP
            // gives both "~ sub/B.ZIP" and "~dir sub".
            lines.push_back(kind + "dir " + relative(c.path));
            for (const LocalFile& f : c.filesAdded) lines.push_back("+ " + at(c.path, f.name));
            for (const LocalFile& f : c.filesChanged) lines.push_back("~ " + at(c.path, f.name));
            for (const std::string& name : c.filesRemoved) lines.push_back("- " + at(c.path, name));
        }
        // Expected lists have to follow this byte order: '+' before '-' before '~', and within one
        // sign the files before the folders, since a blank sorts before 'd'.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    fs::path tree;

private:
    // Read once for each fixture object, so two settle() calls with different seconds are sure to
    // give different times.
    const time_t base_ = time(nullptr) - 3600;
};

// Links are followed: linked.zip has the 10 bytes of A.ZIP, and outlink is walked as a folder
// under its own name. Names that begin with a dot and the dangling link are left out without being
// reported as unreadable.
TEST_F(FileWalkTest, FindsTheRegularFilesOfEveryFolderBelow) {
    file("A.ZIP", 10);
    file("b.arc", 3);
    file("sub/C.LZH", 5);
    file("sub/deep/D.EXE", 7);
    file("sub/empty.txt", 0);
    file(".hidden", 1);
    file(".cache/E.ZIP", 2);
    link("linked.zip", "A.ZIP");
    link("dangling", "nowhere");
    const fs::path outside = folder("outside");
    writeFile(outside / "F.ZIP", "1234");
    link("outlink", outside.string());

    const WalkResult result = FileWalk::walk({tree.string() + "//"});
    EXPECT_EQ(filesOf(result), (Lines{"A.ZIP 10", "b.arc 3", "linked.zip 10", "outlink/F.ZIP 4",
                                      "sub/C.LZH 5", "sub/deep/D.EXE 7", "sub/empty.txt 0"}));
    // Each folder comes before the folders inside it; a root loses its trailing '/'.
    EXPECT_EQ(foldersOf(result), (Lines{"", "outlink", "sub", "sub/deep"}));
    EXPECT_EQ(result.tree.folders.front().path, tree.string());
    EXPECT_TRUE(result.unreadable.empty());

    struct stat info;
    ASSERT_EQ(stat((tree / "sub/C.LZH").c_str(), &info), 0);
    // Index 2 is "sub" by the folder order checked above, and C.LZH is the one file directly in
    // it.
    const LocalFile& c = result.tree.folders[2].files[0];
    EXPECT_EQ(c.name, "C.LZH");
    // The time is in nanoseconds: 2 seconds and 5 nanoseconds would be 2'000'000'005. The LL
    // constant keeps the product in 64 bits.
    EXPECT_EQ(c.mtime, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec);
    EXPECT_EQ(changesOf(result).size(), 4u + 7u) << "a first walk adds every folder and file";
}

TEST_F(FileWalkTest, BadStatesArePassedOverAndUnreadableFoldersNamed) {
    struct Case {
        const char* name;
        std::function<void(FileWalkTest&)> make;
        Lines roots;   // inside the tree; the tree itself when empty
        Lines files;
        Lines unreadable;
        Lines folders;
    };
    // Every case's tree has to be walked by then: a FIFO opened would block.
    const Case cases[] = {
        {"a link back to a folder above",
         [](FileWalkTest& t) { t.file("sub/C.LZH", 5); t.link("sub/up", ".."); t.link("sub/self", "."); },
         {}, {"sub/C.LZH 5"}, {}, {"", "sub", "sub/self (repeated)", "sub/up (repeated)"}},
        {"two links to one folder",
         [](FileWalkTest& t) { t.file("one/X", 1); t.link("l1", "one"); t.link("l2", "one"); },
         {}, {"l1/X 1"}, {}, {"", "l1", "l2 (repeated)", "one (repeated)"}},
        {"a root inside another", [](FileWalkTest& t) { t.file("sub/X", 1); t.file("Y", 2); },
         {"sub", "", "sub"}, {"Y 2", "sub/X 1"}, {}, {"sub", ""}},
        {"an unreadable folder",
         [](FileWalkTest& t) {
             // shut/inner is expected nowhere, not even among the unreadable folders, because the
             // walk cannot get past shut to learn of it.
             t.file("ok/A", 1);
             t.file("shut/B", 1);
             t.file("shut/inner/C", 1);
             // The rights go last, as the files inside could not be made afterwards.
             chmod((t.tree / "shut").c_str(), 0);
         },
         {}, {"ok/A 1"}, {"shut"}, {"", "ok", "shut (unreadable)"}},
        {"FIFOs and a link to one",
         [](FileWalkTest& t) { t.file("A", 1); t.fifo("pipe"); t.link("pipelink", "pipe"); t.fifo(".hiddenpipe"); },
         {}, {"A 1"}, {}, {""}},
        {"a file gone between the listing and its stat",
         [](FileWalkTest& t) { t.file("A", 1); t.file("going", 2); t.file("sub/gone too", 3); },
         {}, {"A 1"}, {}, {"", "sub"}},
        {"a folder gone between the listing and its stat",
         [](FileWalkTest& t) { t.file("A", 1); t.file("goingdir/X", 2); },
         {}, {"A 1"}, {}, {""}},
        {"a root that is not there", [](FileWalkTest&) {}, {"nothere"}, {}, {"nothere"},
         {"nothere (unreadable)"}},
        {"a root that is a file", [](FileWalkTest& t) { t.file("A", 1); }, {"A"}, {}, {"A"},
         {"A (unreadable)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(tree);
        fs::create_directories(tree);
        c.make(*this);

        FileWalk::Hooks hooks;
        // Entries vanish from inside the walk itself, at the moment between listing and stat,
        // which no timing from outside could hit reliably. They are expected to be missing from
        // the result, not reported as unreadable.
        hooks.beforeStat = [&](const std::string& folder, const std::string& name) {
            if (name == "going" || name == "gone too") fs::remove(fs::path(folder) / name);
            if (name == "goingdir") fs::remove_all(fs::path(folder) / name);
        };
        // Root reads every folder whatever its rights: the seam refuses it instead.
        hooks.refuseOpen = [&](const std::string& folder) {
            return geteuid() == 0 && relative(folder) == "shut" ? EACCES : 0;
        };
        Lines roots;
        // An empty list stands for the tree itself, and so does "" within a list: {"sub", "",
        // "sub"} becomes tree/sub, tree, tree/sub.
        for (const std::string& r : c.roots.empty() ? Lines{""} : c.roots)
            roots.push_back(r.empty() ? tree.string() : (tree / r).string());

        // launch::async forces a thread of its own; a deferred call would not start until get(),
        // and the wait below could not time it. The lambda refers to this round's locals, which
        // get() below keeps alive long enough.
        auto walking = std::async(std::launch::async, [&] { return FileWalk::walk(roots, {}, &hooks); });
        if (walking.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the walk is stuck, a FIFO opened?";
            // A reader blocked in open() on a FIFO wakes when a writer opens it; otherwise get()
            // would wait forever. O_NONBLOCK keeps this side from blocking in turn: with no reader
            // the open just fails.
            for (const char* pipe : {"pipe", ".hiddenpipe"})   // lets it go on
                close(open((tree / pipe).c_str(), O_WRONLY | O_NONBLOCK));
        }
        const WalkResult result = walking.get();
        EXPECT_EQ(filesOf(result), c.files);
        EXPECT_EQ(unreadableOf(result), c.unreadable);
        EXPECT_EQ(foldersOf(result), c.folders);
        // Gives the rights back so that remove_all can empty the folder in the next round. Where a
        // case has no such folder the call fails, and nothing depends on it.
        chmod((tree / "shut").c_str(), 0755);
    }
}

// The steps build on each other: each starts from the tree and the WalkResult the one before left,
// so their order matters. N.ZIP, added in one step, is among the files removed with sub/deep in a
// later one.
TEST_F(FileWalkTest, AWalkAfterTheLastReadsOnlyWhatChanged) {
    file("A.ZIP", 10);
    file("sub/B.ZIP", 20);
    file("sub/C.ZIP", 30);
    file("sub/deep/D.ZIP", 40);
    file("other/E.ZIP", 50);
    // Without this the folders would be as new as the first walk, and "nothing changed" would list
    // them again.
    settleAll();

    std::set<std::string> shut;
    Lines listed;
    FileWalk::Hooks hooks;
    hooks.beforeList = [&](const std::string& folder) { listed.push_back(relative(folder)); };
    hooks.refuseOpen = [&](const std::string& folder) {
        return shut.count(relative(folder)) ? EACCES : 0;
    };
    const Lines roots = {tree.string()};
    WalkResult last = FileWalk::walk(roots);

    struct Step {
        const char* name;
        std::function<void(FileWalkTest&, std::set<std::string>&)> change;
        Lines listed;    // the folders listed again; their time is set back after the change
        Lines changes;
        Lines unreadable;
    };
    const Step steps[] = {
        {"nothing changed", [](FileWalkTest&, auto&) {}, {}, {}, {}},
        {"a file rewritten in place", [](FileWalkTest& t, auto&) { t.file("sub/B.ZIP", 25); },
         {}, {"~ sub/B.ZIP", "~dir sub"}, {}},
        {"only a file's time",
         [](FileWalkTest& t, auto&) {
             // Changing a file's time leaves its folder's time alone. The change must still be
             // found while no folder is listed, so known files have to be looked at on each walk.
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
             utimensat(AT_FDCWD, (t.tree / "sub/C.ZIP").c_str(), times, 0);
         },
         {}, {"~ sub/C.ZIP", "~dir sub"}, {}},
        {"a file added deep down", [](FileWalkTest& t, auto&) { t.file("sub/deep/N.ZIP", 5); },
         {"sub/deep"}, {"+ sub/deep/N.ZIP", "~dir sub/deep"}, {}},
        {"a file removed", [](FileWalkTest& t, auto&) { fs::remove(t.tree / "other/E.ZIP"); },
         {"other"}, {"- other/E.ZIP", "~dir other"}, {}},
        {"folders added", [](FileWalkTest& t, auto&) { t.file("new/F.ZIP", 6); t.file("new/inner/G.ZIP", 7); },
         {"", "new", "new/inner"},
         {"+ new/F.ZIP", "+ new/inner/G.ZIP", "+dir new", "+dir new/inner", "~dir "}, {}},
        {"a folder removed", [](FileWalkTest& t, auto&) { fs::remove_all(t.tree / "sub/deep"); },
         {"sub"}, {"- sub/deep/D.ZIP", "- sub/deep/N.ZIP", "-dir sub/deep", "~dir sub"}, {}},
        {"a folder shut",
         [](FileWalkTest& t, std::set<std::string>& shut) {
             chmod((t.tree / "sub").c_str(), 0);
             // The hook refuses sub from here on, whatever rights the user running the tests has.
             // Its files count as removed once, and it is tried again on every walk.
             shut.insert("sub");
         },
         {"sub"}, {"- sub/B.ZIP", "- sub/C.ZIP", "~dir sub"}, {"sub"}},
        {"still shut", [](FileWalkTest&, auto&) {}, {"sub"}, {}, {"sub"}},
        {"open again",
         [](FileWalkTest& t, std::set<std::string>& shut) {
             chmod((t.tree / "sub").c_str(), 0755);
             shut.clear();
         },
         {"sub"}, {"+ sub/B.ZIP", "+ sub/C.ZIP", "~dir sub"}, {}},
    };
    // Grows with each settled folder, so that a changed folder never gets back the time the last
    // walk kept: sub/deep gets 1, other gets 2, then the tree, new and new/inner get 3, 4 and 5.
    int second = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*this, shut);
        for (const std::string& path : step.listed)
            if (!shut.count(path)) settle(path, second++);
        // The comparison walk at the end of each step uses the same hooks and adds to this list as
        // well, so it has to be emptied before the walk being tested.
        listed.clear();
        WalkResult now = FileWalk::walk(roots, last.tree, &hooks);
        Lines sortedListed = listed;
        std::sort(sortedListed.begin(), sortedListed.end());
        EXPECT_EQ(sortedListed, step.listed);
        EXPECT_EQ(changesOf(now), step.changes);
        EXPECT_EQ(unreadableOf(now), step.unreadable);

        // What it keeps is what a walk from nothing finds.
        const WalkResult fresh = FileWalk::walk(roots, {}, &hooks);
        // Folders carried over without listing must equal freshly read ones, in the same order.
        EXPECT_EQ(now.tree.folders, fresh.tree.folders);
        last = std::move(now);
    }
}

TEST_F(FileWalkTest, AFolderChangedJustBeforeTheWalkIsListedAgainNextTime) {
    file("sub/A.ZIP", 1);
    settleAll();
    const Lines roots = {tree.string()};
    FileTree last = FileWalk::walk(roots).tree;
    // The folder changes now, and the walk comes in the same moment: an entry
    // made in the same tick after the listing would leave its time as it is.
    file("sub/B.ZIP", 2);
    last = FileWalk::walk(roots, last).tree;
    Lines listed;
    FileWalk::Hooks hooks;
    hooks.beforeList = [&](const std::string& folder) { listed.push_back(relative(folder)); };
    FileWalk::walk(roots, last, &hooks);
    // Nothing changed since the second walk, yet sub is listed: its time is too close to that walk
    // to be relied on. The tree itself is settled and is not listed, as the new file touched only
    // sub.
    EXPECT_EQ(listed, Lines{"sub"});

    // Once settled, it is not.
    last.walkedAt += 10'000'000'000;
    listed.clear();
    FileWalk::walk(roots, last, &hooks);
    EXPECT_EQ(listed, Lines{});
}

}  // namespace
