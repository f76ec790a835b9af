// Settings files that nobody here wrote: junk bytes, odd line ends, huge lines,
// and writes that cannot complete. The setting must read as a defined value,
// and a write must change that one entry or nothing at all.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/PrivateProfile.h"
#include "tests/common/FolderTest.h"

namespace {

using namespace std::string_literals;

// The settings file in the common fixture's settings folder, which holds
// nothing else to begin with.
class BadSettings : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        dir_ = config.string();
        path_ = settingsPath().string();
    }

    void put(const std::string& bytes, const std::string& where = {}) { writeFile(where.empty() ? path_ : where, bytes); }
    std::string bytes(const std::string& where = {}) const { return bytesOf(where.empty() ? path_ : where); }
    std::string read(const char* fallback = "<none>") const {
        char buf[255];
        const int n = profile::getString("General", "CatDir", fallback, buf, sizeof buf, path_.c_str());
        EXPECT_EQ(std::size_t(n), std::strlen(buf)) << "the count disagrees with the text";
        return buf;
    }
    bool write(const std::string& value, std::string* why = nullptr) {
        return profile::writeString("General", "CatDir", value.c_str(), path_.c_str(), why);
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name != "."s && e->d_name != ".."s) out.insert(e->d_name);
            closedir(d);
        }
        return out;
    }

    std::string dir_;
    std::string path_;
};

struct ReadCase {
    const char* name;
    std::string file;
    std::string value;     // what the setting reads as
    std::string keyLine;   // the line a write replaces; empty when the key is missing
};

// Each file, then the value that is read from it; then a write of a new value
// must read back and keep every byte outside the replaced key line.
TEST_F(BadSettings, HostileFilesReadAsADefinedValueAndSurviveAWrite) {
    const std::string huge(10 * 1024 * 1024, 'x');
    const std::string longValue(300, 'v');
    const ReadCase cases[] = {
        {"empty file", "", "<none>", ""},
        {"binary junk", "\x7f" "ELF\x02\x01\x01\0\0\0\x89PNG\r\n\x1a\n\xff\xfe[\x01=\x02"s, "<none>", ""},
        {"only carriage returns", "\r\r\r\r\r\r", "<none>", ""},
        {"NUL bytes in other lines", "[Other]\nA=x\0y\n[General]\nCatDir=/cat/\n\0\0\0\n"s, "/cat/",
         "CatDir=/cat/"},
        {"a 10 MB line before the section", "; " + huge + "\n[General]\nCatDir=/big/\n", "/big/",
         "CatDir=/big/"},
        {"a 10 MB value is cut to what the reader asks for", "[General]\nCatDir=" + huge + "\n",
         std::string(254, 'x'), "CatDir=" + huge},
        {"CR LF, comments, other sections, key in other case",
         "; mine\r\n[Window]\r\nCatDir=/not/this/\r\n\r\n[general]\r\n  catdir = /cats/ \r\nX=1\r\n", "/cats/",
         "  catdir = /cats/ "},
        {"last line without a line end", "[General]\nCatDir=/tail/", "/tail/", "CatDir=/tail/"},
        {"value longer than 254 characters", "[General]\nCatDir=" + longValue + "\n",
         std::string(254, 'v'), "CatDir=" + longValue},
        {"Latin-1 and UTF-8 bytes kept", "[General]\nCatDir=/caf\xe9/\xc3\xa9t\xc3\xa9/\n",
         "/caf\xe9/\xc3\xa9t\xc3\xa9/", "CatDir=/caf\xe9/\xc3\xa9t\xc3\xa9/"},
        {"two General sections: the first counts", "[General]\nCatDir=/one/\n[GENERAL]\nCatDir=/two/\n",
         "/one/", "CatDir=/one/"},
        {"key only in another section", "[Other]\nCatDir=/no/\n", "<none>", ""},
        {"key without an equals sign", "[General]\nCatDir /no/\n", "<none>", ""},
        {"section line without a closing bracket", "[General\nCatDir=/no/\n", "<none>", ""},
        {"empty value", "[General]\nCatDir=\n", "", "CatDir="},
        {"a NUL byte ends the value", "[General]\nCatDir=/a/\0junk\n"s, "/a/", "CatDir=/a/\0junk"s},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.file);
        EXPECT_EQ(read(), c.value);

        std::string why;
        ASSERT_TRUE(write("/new/dir/", &why)) << why;
        EXPECT_EQ(read(), "/new/dir/");
        EXPECT_EQ(names(), std::set<std::string>{"morlevix.ini"}) << "a temporary file was left behind";
        const std::string after = bytes();
        const std::size_t at = c.keyLine.empty() ? c.file.size() : c.file.find(c.keyLine);
        ASSERT_NE(at, std::string::npos);
        EXPECT_TRUE(after.compare(0, at, c.file, 0, at) == 0) << "bytes before the key line changed";
        if (!c.keyLine.empty()) {
            const std::string rest = c.file.substr(at + c.keyLine.size());
            ASSERT_GE(after.size(), rest.size());
            EXPECT_TRUE(after.compare(after.size() - rest.size(), rest.size(), rest) == 0)
                << "bytes after the key line changed";
        }
    }
}

struct WriteCase {
    const char* name;
    std::string before;
    std::string after;   // the whole file after writing CatDir=/w/
};

// Where the key exists, only its value changes: its own spelling, spacing and
// line end stay, and so does every other byte.
TEST_F(BadSettings, ReplacingTheValueChangesNoOtherByte) {
    const WriteCase cases[] = {
        {"CR LF file, key in other case",
         "; c\r\n[WINDOW]\r\nX=1\r\n[general]\r\ncatdir = C:\\OLD\\\r\nY=2\r\n",
         "; c\r\n[WINDOW]\r\nX=1\r\n[general]\r\ncatdir =/w/\r\nY=2\r\n"},
        {"NUL bytes and junk around the key",
         "\xff\0\x01\n[General]\nA=\0\nCatDir=old\n\x1a\x1a\n"s,
         "\xff\0\x01\n[General]\nA=\0\nCatDir=/w/\n\x1a\x1a\n"s},
        {"key on the last line without a line end", "[General]\nCatDir=old", "[General]\nCatDir=/w/"},
        {"only the first General section is changed",
         "[General]\nCatDir=a\n[General]\nCatDir=b\n", "[General]\nCatDir=/w/\n[General]\nCatDir=b\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.before);
        ASSERT_TRUE(write("/w/"));
        EXPECT_EQ(bytes(), c.after);
        EXPECT_EQ(read(), "/w/");
    }
}

TEST_F(BadSettings, AMissingSectionIsAddedAtTheEndOfAFileWithoutLineEnd) {
    const std::string before = "; only CRs follow\r\r\r[Other]\nK=v";
    put(before);
    ASSERT_TRUE(write("/w/"));
    const std::string after = bytes();
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find("\n[General]\nCatDir=/w/\n"), std::string::npos) << after;
    EXPECT_EQ(read(), "/w/");
}

// A value that holds a line break would add lines of its own to the file.
TEST_F(BadSettings, AValueWithALineBreakIsRefusedAndTheFileKept) {
    const std::string before = "[General]\nCatDir=/old/\n";
    for (const char* value : {"/x/\n[Other]\nK=v", "/x/\r"}) {
        put(before);
        std::string why;
        EXPECT_FALSE(write(value, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(bytes(), before);
    }
}

// A write that fails part-way leaves the old settings whole and no stray file.
// The file-size limit makes the new text's write fail as a full disk would.
TEST_F(BadSettings, AFailedWriteKeepsTheOldFileWhole) {
    const std::string before = "[General]\nCatDir=/old/\n; " + std::string(8192, 'k') + "\n";
    put(before);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string why;
    const bool ok = write("/new/", &why);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(read(), "/old/");
    EXPECT_EQ(names(), std::set<std::string>{"morlevix.ini"});
}

TEST_F(BadSettings, ASettingsPathThatCannotHoldAFileFailsWithoutHarm) {
    // The settings name is taken by a directory: it is neither read nor replaced.
    ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);
    put("keep", path_ + "/inside");
    std::string why;
    EXPECT_FALSE(write("/x/", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(read(), "<none>");
    EXPECT_EQ(bytes(path_ + "/inside"), "keep");

    // A parent that is a regular file.
    put("plain", dir_ + "/file");
    const std::string under = dir_ + "/file/morlevix.ini";
    EXPECT_FALSE(profile::writeString("General", "CatDir", "/x/", under.c_str(), &why));
    EXPECT_EQ(bytes(dir_ + "/file"), "plain");
}

// Settings kept elsewhere and linked into place stay linked.
TEST_F(BadSettings, ALinkedSettingsFileStaysALink) {
    const std::string real = dir_ + "/real.ini";
    put("[General]\nCatDir=/old/\n", real);
    ASSERT_EQ(symlink(real.c_str(), path_.c_str()), 0);
    ASSERT_TRUE(write("/new/"));
    struct stat info{};
    ASSERT_EQ(lstat(path_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(bytes(real), "[General]\nCatDir=/new/\n");
}

TEST_F(BadSettings, AWriteKeepsTheFilePermissions) {
    put("[General]\nCatDir=/old/\n");
    ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
    ASSERT_TRUE(write("/new/"));
    struct stat info{};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
