// Special files where a file is expected: a FIFO, a link to an endless
// device, a folder. Each is refused at once; none blocks or is read for ever.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FileOf.h"
#include "support/PrivateProfile.h"
#include "support/RegularFile.h"
#include "tests/common/AlertRecorder.h"
#include "tests/common/FolderTest.h"

namespace {

struct SpecialCase {
    const char* name;
    // Puts the special file at path; false when the machine cannot.
    bool (*make)(const std::string& path);
};

// The makers capture nothing, so they convert to plain function pointers. The link to a FIFO needs
// two names, the path with .fifo added for the pipe and the path itself for the link, and both
// calls must succeed.
const SpecialCase kSpecialFiles[] = {
    {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
    {"a link to /dev/zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }},
    {"a link to a FIFO",
     [](const std::string& p) { return mkfifo((p + ".fifo").c_str(), 0600) == 0 && symlink((p + ".fifo").c_str(), p.c_str()) == 0; }},
    {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
};

class SpecialFiles : public fixture::FolderTest {
protected:
    fixture::AlertRecorder alerts_;
};

TEST_F(SpecialFiles, AreRefusedWhereARegularFileIsRead) {
    int n = 0;
    for (const SpecialCase& c : kSpecialFiles) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, special0 to special3, keeps X.CAT free: mkfifo,
        // symlink and mkdir all fail on a name that exists.
        const std::string path = folder("special" + std::to_string(n++)).string() + "/X.CAT";
        ASSERT_TRUE(c.make(path));

        // Cleared so that the EINVAL checked below cannot be left over from earlier work.
        errno = 0;
        EXPECT_EQ(openRegularFile(path.c_str(), "r"), nullptr);
        EXPECT_EQ(errno, EINVAL);

        // A refused open leaves the reader closed and at its end, so a loop that runs until eof()
        // never starts.
        FileOf<char> reader(path.c_str());
        reader.open("r");
        EXPECT_FALSE(reader.isopen());
        EXPECT_TRUE(reader.eof());

        // The starting text differs from the fallback, so a call that wrote nothing would be
        // noticed.
        char value[64] = "untouched";
        profile::getString("General", "CatDir", "fallback", value, sizeof value, path.c_str());
        EXPECT_STREQ(value, "fallback");
    }
}

TEST_F(SpecialFiles, ARegularFileAndALinkToOneStillRead) {
    const std::string dir = folder("regular").string();
    const std::string file = writeFile(dir + "/A.CAT", "first\r\nsecond\r\n");
    ASSERT_EQ(symlink(file.c_str(), (dir + "/B.CAT").c_str()), 0);
    for (const std::string& path : {file, dir + "/B.CAT"}) {
        SCOPED_TRACE(path);
        FileOf<char> reader(path.c_str());
        reader.open("r");
        ASSERT_TRUE(reader.isopen());
        // The line ends in \r\n in the file; readline gives it back with \n alone.
        EXPECT_EQ(std::string(reader.readline()), "first\n");
    }
}

}  // namespace
