// Nothing in the user's folders is ever written, moved or renamed: every
// operation on them leaves each entry's bytes, times and place as they were.
#include "yourfiles/FileMatch.h"
#include "yourfiles/FileWalk.h"
#include "yourfiles/FolderList.h"
#include "tests/common/FolderTest.h"
#include "tests/common/TreeFingerprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace yourfiles;

// Gives each test a tree with entries that are easy to disturb: an empty file, links to a file and
// to the folder above, a FIFO and a folder without rights.
class UntouchedTest : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        tree = folder("tree");
        writeFile(tree / "GIFVU32.ZIP", std::string(300, 'g'));
        writeFile(tree / "empty.txt", "");
        fs::create_directories(tree / "sub/deep");
        writeFile(tree / "sub/pcx2gif.zip", "some bytes\n");
        writeFile(tree / "sub/deep/SNAPIT.ZIP", std::string(70, '\0'));
        writeFile(tree / ".hidden", "not for us");
        fs::create_symlink("GIFVU32.ZIP", tree / "copy.zip");
        fs::create_symlink("..", tree / "sub/up");
        ASSERT_EQ(mkfifo((tree / "pipe").c_str(), 0600), 0);
        fs::create_directories(tree / "shut");
        writeFile(tree / "shut/X", "x");
        // Comes last, since X could not be written into the folder afterwards.
        chmod((tree / "shut").c_str(), 0);
    }

    std::map<std::string, std::string> fingerprint() const { return fixture::treeFingerprint(tree); }

    fs::path tree;
};

TEST_F(UntouchedTest, EveryOperationLeavesTheFoldersAsTheyWere) {
    // The second root lies inside the first, so sub is reached twice in one walk.
    const std::vector<std::string> roots = {tree.string(), (tree / "sub").string()};
    // Passed from one operation to the next, so the table's order matters: the first walk fills it
    // for the later ones and for the matching.
    FileTree last;
    FileWalk::Hooks shut;
    shut.refuseOpen = [&](const std::string& folder) {
        return geteuid() == 0 && folder == (tree / "shut").string() ? EACCES : 0;
    };
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"walk from nothing", [&] { last = FileWalk::walk(roots, {}, &shut).tree; }},
        {"walk again", [&] { last = FileWalk::walk(roots, last, &shut).tree; }},
        {"walk again, the last walk long ago",
         [&] {
             // One hour in nanoseconds. The folders, made just now, then count as settled, and the
             // walk that skips listing them is tried too.
             last.walkedAt += 3'600'000'000'000;
             last = FileWalk::walk(roots, last, &shut).tree;
         }},
        {"match the files found",
         [&] {
             std::vector<FileFacts> files;
             for (const WalkedFolder& f : last.folders)
                 for (const LocalFile& file : f.files) files.push_back({file.name, file.size});
             // GIFVU32.ZIP, empty.txt, copy.zip, pcx2gif.zip and SNAPIT.ZIP, each once despite the
             // overlapping roots; .hidden, the FIFO and shut/X do not count.
             ASSERT_EQ(files.size(), 5u);
             FileMatch::describe(files, {{"GIFVU32.ZIP", "300"}, {"SNAPIT.ZIP", "70"}});
             FileMatch::presence({"PCX2GIF.ZIP", "11"}, files);
         }},
        {"save and load the folders", [&] {
             ASSERT_TRUE(FolderList::save(roots));
             EXPECT_EQ(FolderList::load(), roots);
         }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // Taken anew before each operation, so a difference is reported under the name of the one
        // that caused it.
        const auto before = fingerprint();
        operation();
        EXPECT_EQ(fingerprint(), before);
    }
}

}  // namespace
