// Which names of a catalogs directory are catalog candidates, and in what order.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CatalogDirectory.h"
#include "tests/common/FolderTest.h"

namespace {

using Names = std::vector<std::string>;

class Directory : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the folder would be made on a failed setup.
        if (HasFatalFailure()) return;
        dir_ = folder("cats").string();
    }
    // Every file gets the same header line, so only its name and kind can decide whether it is
    // listed.
    void touch(const std::string& name) { writeFile(dir_ + "/" + name, "LIB 1 \"x\"\n"); }

    std::string dir_;
};

TEST_F(Directory, CatalogNamesInAnyLetterCaseInByteOrder) {
    // Both b.cat and B.CAT are made, which needs a file system that tells letter case apart.
    for (const char* name : {"b.cat", "B.CAT", "a.Cat", "Z.CAT", "\xc3\xa9t\xc3\xa9.CAT", "10.CAT", "9.CAT",
                             "NOTES.TXT", "CAT", "X.CATS", "X.CA", "XCAT", "Y.CAT.BAK"}) {
        touch(name);
    }
    // Names sort as bytes, not as numbers or by language: "10" comes before "9", capitals before
    // small letters, and bytes above ASCII last.
    EXPECT_EQ(catalogdir::candidates(dir_),
              (Names{"10.CAT", "9.CAT", "B.CAT", "Z.CAT", "a.Cat", "b.cat", "\xc3\xa9t\xc3\xa9.CAT"}));
}

TEST_F(Directory, OnlyRegularFilesThatAreNotDotFiles) {
    touch("GOOD.CAT");
    touch(".HIDDEN.CAT");
    touch(".CAT");
    ASSERT_EQ(mkdir((dir_ + "/FOLDER.CAT").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir_ + "/PIPE.CAT").c_str(), 0600), 0);
    // Relative targets resolve from the link's own folder, so this one reaches the GOOD.CAT beside
    // it.
    ASSERT_EQ(symlink("GOOD.CAT", (dir_ + "/LINK.CAT").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.CAT", (dir_ + "/DANGLING.CAT").c_str()), 0);
    ASSERT_EQ(symlink("FOLDER.CAT", (dir_ + "/TOFOLDER.CAT").c_str()), 0);
    EXPECT_EQ(catalogdir::candidates(dir_), (Names{"GOOD.CAT", "LINK.CAT"}));
}

TEST_F(Directory, ADirectoryThatCannotBeListedGivesNoNames) {
    touch("GOOD.CAT");
    EXPECT_TRUE(catalogdir::candidates(dir_ + "/missing").empty());
    EXPECT_TRUE(catalogdir::candidates(dir_ + "/GOOD.CAT").empty());
    // An empty path gives no names; it does not stand for the current directory.
    EXPECT_TRUE(catalogdir::candidates("").empty());
    // A trailing separator, as the settings store the directory, is no obstacle.
    EXPECT_EQ(catalogdir::candidates(dir_ + "/"), (Names{"GOOD.CAT"}));
    if (geteuid() != 0) {   // permissions do not stop root
        std::filesystem::permissions(dir_, std::filesystem::perms::none);
        EXPECT_TRUE(catalogdir::candidates(dir_).empty());
    }
}

}  // namespace
