/*
 * Checks single keys of an ini-style settings file through profile::resolve(), getString() and
 * writeString(). Most tests put exact bytes into the file at path_, make one call with that full
 * path, and compare either the value get() reads back or the whole file from contents(). The tests
 * that pass a bare file name set XDG_CONFIG_HOME or HOME first, since such a name is looked up
 * below them. After writes, names() lists the folder to show that no second file stays behind.
 */
#include "support/PrivateProfile.h"
#include "tests/common/FolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The settings file in the common fixture's settings folder, which holds
// nothing else to begin with; the fixture puts back what a test sets HOME and
// XDG_CONFIG_HOME to.
class ProfileTest : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        dir_ = config.string();
        path_ = settingsPath().string();
    }

    void put(const std::string& bytes) { writeSettings(bytes); }
    std::string contents() const { return readSettings(); }
    // The buffer starts as "untouched", so a call that writes nothing can't pass for one that gave
    // the default. Each read also checks that the returned count is the text's length without the
    // terminator, 6 for "/cats/". The size must not exceed the buffer's 300 bytes.
    std::string get(const char* section = "General", const char* key = "CatDir", int size = 255) const {
        char buffer[300] = "untouched";
        const int n = profile::getString(section, key, "(default)", buffer, size, path_.c_str());
        EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
        return buffer;
    }
    // A folder that can't be opened gives an empty list, which fails the comparisons below.
    // readdir() promises no order, so comparing with a list works here because one name is
    // expected.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") found.push_back(e->d_name);
            closedir(d);
        }
        return found;
    }

    std::string dir_, path_;
};

TEST_F(ProfileTest, ResolvesBareNamesIntoTheConfigFolder) {
    setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(profile::resolve("morlevix.ini"), "/xdg/config/morlevix.ini");
    EXPECT_EQ(profile::resolve("sub/morlevix.ini"), "sub/morlevix.ini");   // a '/' keeps it as it is
    EXPECT_EQ(profile::resolve("/etc/x.ini"), "/etc/x.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(profile::resolve("morlevix.ini"), "/home/someone/.config/morlevix.ini");
    // An empty or relative XDG_CONFIG_HOME counts as unset, so both fall back to .config below
    // HOME.
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(profile::resolve("morlevix.ini"), "/home/someone/.config/morlevix.ini");
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(profile::resolve("morlevix.ini"), "/home/someone/.config/morlevix.ini");
}

TEST_F(ProfileTest, ReadsOneKey) {
    struct Case {
        const char* name;
        std::string file;
        const char* expected;
    };
    // The search stops at the first matching section: a CatDir in a second [General] is not found,
    // and the default comes back. A line splits at its first '=', so "CatDir=a=b" reads as "a=b".
    // The row with a zero byte passes its length, 22, because a string built from the literal
    // alone would end at that byte.
    const Case cases[] = {
        {"plain", "[General]\nCatDir=/cats/\n", "/cats/"},
        {"CR LF lines", "[General]\r\nCatDir=/cats/\r\n", "/cats/"},
        {"no final line end", "[General]\nCatDir=/cats/", "/cats/"},
        {"key and section in other case", "[GENERAL]\ncatdir=/cats/\n", "/cats/"},
        {"blanks around everything", "  [ General ]  \n\t CatDir \t=  /my cats/ \t\n", "/my cats/"},
        {"among other sections and comments",
         "; settings\n[Other]\nCatDir=/wrong/\n\n[General]\n; the folder\nX=1\nCatDir=/cats/\n[Last]\nCatDir=/no/\n",
         "/cats/"},
        {"first key wins", "[General]\nCatDir=/one/\nCatDir=/two/\n", "/one/"},
        {"first section wins", "[General]\nX=1\n[General]\nCatDir=/later/\n", "(default)"},
        {"present but empty", "[General]\nCatDir=\n", ""},
        {"missing key", "[General]\nCatDirs=/x/\n; CatDir=/y/\n", "(default)"},
        {"missing section", "[Generals]\nCatDir=/x/\n", "(default)"},
        {"key before any section", "CatDir=/x/\n[General]\n", "(default)"},
        {"value holding '='", "[General]\nCatDir=a=b\n", "a=b"},
        {"bytes as they are", "[General]\nCatDir=/caf\xE9/\n", "/caf\xE9/"},
        {"a zero byte ends the value", std::string("[General]\nCatDir=/a\0b/\n", 22), "/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.file);
        EXPECT_EQ(get(), c.expected);
    }
}

TEST_F(ProfileTest, MissingFileOrSmallBufferGivesTheDefaultOrAPrefix) {
    // Nothing has been put yet, so this reads from a file that does not exist.
    EXPECT_EQ(get(), "(default)");

    put("[General]\nCatDir=/catalogs/\n");
    // The size includes the terminator: 4 leaves room for "/ca", 1 for nothing but the terminator.
    // The default is cut the same way, so 5 gives "(def".
    EXPECT_EQ(get("General", "CatDir", 4), "/ca");
    EXPECT_EQ(get("General", "CatDir", 1), "");
    EXPECT_EQ(get("General", "Other", 5), "(def");

    // A null default reads as the empty text.
    char buffer[8] = "x";
    EXPECT_EQ(profile::getString("General", "Other", nullptr, buffer, sizeof buffer, path_.c_str()), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // A replaced value takes everything after the '=' with it, blanks included, while the text
    // before it stays: "catdir = /old/" becomes "catdir =/new/". A new key goes after the
    // section's last filled line, ahead of the blank line that parts it from the next section.
    // Added lines take the line end the file already uses, and an unfinished last line is ended
    // first.
    const Case cases[] = {
        {"no file", "", "[General]\nCatDir=/new/\n"},
        {"value replaced",
         "; mine\r\n[Other]\r\nCatDir=/keep/\r\n\r\n[General]\r\nX=1\r\nCatDir=/old/\r\nY=2\r\n",
         "; mine\r\n[Other]\r\nCatDir=/keep/\r\n\r\n[General]\r\nX=1\r\nCatDir=/new/\r\nY=2\r\n"},
        {"key spelled as the file has it", "[general]\ncatdir = /old/\n", "[general]\ncatdir =/new/\n"},
        {"only the first key", "[General]\nCatDir=/a/\nCatDir=/b/\n", "[General]\nCatDir=/new/\nCatDir=/b/\n"},
        {"key added at the section's end",
         "[General]\nX=1\n\n[Other]\nZ=3\n", "[General]\nX=1\nCatDir=/new/\n\n[Other]\nZ=3\n"},
        {"key added with CR LF", "[General]\r\nX=1\r\n", "[General]\r\nX=1\r\nCatDir=/new/\r\n"},
        {"key added after a last line without line end", "[General]\nX=1", "[General]\nX=1\nCatDir=/new/\n"},
        {"section added at the end", "[Other]\nZ=3", "[Other]\nZ=3\n\n[General]\nCatDir=/new/\n"},
        {"section added with CR LF", "; c\r\n", "; c\r\n\r\n[General]\r\nCatDir=/new/\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous row's result. An empty before text then means no file at all,
        // not an empty one; on the first row there is nothing to remove and the result is ignored.
        std::remove(path_.c_str());
        if (!c.before.empty()) put(c.before);
        std::string why = "unset";
        EXPECT_TRUE(profile::writeString("General", "CatDir", "/new/", path_.c_str(), &why));
        EXPECT_EQ(contents(), c.after);
        EXPECT_EQ(get(), "/new/");
    }
    // Nothing but the settings file is left in its folder.
    EXPECT_EQ(names(), std::vector<std::string>{"morlevix.ini"});
}

TEST_F(ProfileTest, WriteCreatesTheFolderAndKeepsPermissions) {
    // Neither deep nor config exists yet, so the write has to create two levels of folders. The
    // read below passes the same bare name and must arrive at the same file.
    setenv("XDG_CONFIG_HOME", (dir_ + "/deep/config").c_str(), 1);
    ASSERT_TRUE(profile::writeString("General", "CatDir", "/c/", "morlevix.ini"));
    char buffer[255];
    profile::getString("General", "CatDir", "", buffer, sizeof buffer, "morlevix.ini");
    EXPECT_STREQ(buffer, "/c/");

    put("[General]\nCatDir=/old/\n");
    // 0640 differs from the 0644 that a newly created file commonly gets under a umask of 022, so
    // a write that swaps in a new file without copying the mode would show.
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    ASSERT_TRUE(profile::writeString("General", "CatDir", "/new/", path_.c_str()));
    struct stat info;
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission bits, turning 0100640 into
    // 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileTest, FailedWriteIsReportedAndChangesNothing) {
    // A parent that is a regular file fails even for root.
    put("[General]\nCatDir=/old/\n");
    std::string why;
    // Uses the settings file itself as a folder. Taking away write permission would not do, since
    // root passes over permission bits.
    EXPECT_FALSE(profile::writeString("General", "CatDir", "/new/", (path_ + "/morlevix.ini").c_str(), &why));
    EXPECT_FALSE(why.empty());

    // A line break in what is written would add lines of its own: refused.
    for (const char* value : {"/a/\n[Other]", "/a/\r"}) {
        // Emptied before each call, so that a reason left by the previous failure can't satisfy
        // the check below.
        why.clear();
        EXPECT_FALSE(profile::writeString("General", "CatDir", value, path_.c_str(), &why));
        EXPECT_FALSE(why.empty());
    }
    // Checked after all three failed writes: the old bytes are still there and no half-written
    // file lies beside them.
    EXPECT_EQ(contents(), "[General]\nCatDir=/old/\n");
    EXPECT_EQ(names(), std::vector<std::string>{"morlevix.ini"});
}

TEST_F(ProfileTest, WriteThroughALinkKeepsTheLink) {
    const std::string target = dir_ + "/real.ini";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the write below reads it through the link.
    std::ofstream(target, std::ios::binary) << "[General]\nCatDir=/old/\n";
    ASSERT_EQ(symlink(target.c_str(), path_.c_str()), 0);
    ASSERT_TRUE(profile::writeString("General", "CatDir", "/new/", path_.c_str()));
    struct stat info;
    // lstat() looks at the link itself, where stat() would follow it. The contents alone would not
    // tell: had the write put a regular file in the link's place, reading path_ would give the
    // same text.
    ASSERT_EQ(lstat(path_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(contents(), "[General]\nCatDir=/new/\n");
}

}  // namespace
