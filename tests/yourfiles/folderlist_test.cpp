/*
 * Saves lists of folders with FolderList and reads them back through the [Files] section of the
 * settings file, where each folder has a numbered key such as Folder1. Some tests start from a
 * handwritten file and compare its whole text after a save; others check what load takes from a
 * file, or that a refused save leaves it alone.
 */
#include "yourfiles/FolderList.h"
#include "tests/common/FolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using yourfiles::FolderList;
using Folders = std::vector<std::string>;

class FolderListTest : public fixture::FolderTest {};

TEST_F(FolderListTest, SavedFoldersReadBackAsTheyWere) {
    // 614 characters in all, to show that a long value is not cut short.
    const std::string longPath = "/archive/" + std::string(600, 'x') + "/deep";
    const Folders folders = {"/home/me/downloads", longPath, "/mnt/old disks/disk 12",
                             "/srv/\xC3\xBC" "ber"};
    ASSERT_TRUE(FolderList::save(folders));
    EXPECT_EQ(FolderList::load(), folders);

    // Shrinking the list leaves no key of the longer one behind.
    ASSERT_TRUE(FolderList::save({"/only/one"}));
    EXPECT_EQ(FolderList::load(), Folders{"/only/one"});
    EXPECT_EQ(readSettings().find("Folder2"), std::string::npos) << readSettings();

    ASSERT_TRUE(FolderList::save({}));
    EXPECT_EQ(FolderList::load(), Folders{});
}

TEST_F(FolderListTest, OtherLinesOfTheFileStay) {
    struct Case {
        const char* name;
        std::string before;
        Folders folders;
        std::string after;
    };
    // A key already there keeps its place and spelling, so FOLDER1 only gets a new value, while
    // numbers beyond the new list go. Added lines take the line ends the file already uses.
    const Case cases[] = {
        {"no file yet", "", {"/a", "/b"}, "[Files]\nFolder1=/a\nFolder2=/b\n"},
        {"beside another section",
         "[General]\nCatDir=/cats/\n", {"/a"},
         "[General]\nCatDir=/cats/\n\n[Files]\nFolder1=/a\n"},
        {"comments and other keys of the section, and the section after it",
         "; mine\n[Files]\n; where my archives are\nShown=1\nFolder1=/old\nFolder2=/gone\n\n[Later]\nFolder3=/not ours\n",
         {"/new"},
         "; mine\n[Files]\n; where my archives are\nShown=1\nFolder1=/new\n\n[Later]\nFolder3=/not ours\n"},
        {"keys in other spellings",
         "[files]\nFOLDER1=/x\nfolder02=/y\nFolder9=/z\n", {"/a", "/b"},
         "[files]\nFOLDER1=/a\nFolder2=/b\n"},
        {"CR LF lines", "[General]\r\nCatDir=/c/\r\n", {"/a"},
         "[General]\r\nCatDir=/c/\r\n\r\n[Files]\r\nFolder1=/a\r\n"},
        {"emptied", "[Files]\nFolder1=/a\nFolder2=/b\nShown=1\n", {}, "[Files]\nShown=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text stands for no file at all, not for an empty one.
        if (c.before.empty()) std::filesystem::remove(settingsPath());
        else writeSettings(c.before);
        std::string why;
        ASSERT_TRUE(FolderList::save(c.folders, "morlevix.ini", &why)) << why;
        EXPECT_EQ(readSettings(), c.after);
        EXPECT_EQ(FolderList::load(), c.folders);
    }
}

// The order is by number, not by text, which would put Folder10 before Folder2. Of a repeated
// folder the first stays: /a, /b, /a gives /a, /b.
TEST_F(FolderListTest, ReadsTheFolderKeysInTheirNumbersOrder) {
    struct Case {
        const char* name;
        std::string file;
        Folders expected;
    };
    const Case cases[] = {
        {"no section", "[General]\nFolder1=/a\n", {}},
        {"out of order and with gaps", "[Files]\nFolder10=/ten\nFolder2=/two\nFolder7=/seven\n",
         {"/two", "/seven", "/ten"}},
        {"any letter case", "[FILES]\nfolder1=/a\nFOLDER2=/b\n", {"/a", "/b"}},
        {"empty values and repeats left out",
         "[Files]\nFolder1=\nFolder2=/a\nFolder3=/b\nFolder4=/a\n", {"/a", "/b"}},
        {"keys that are no folder keys",
         "[Files]\nFolder=/none\nFolder0=/zero\nFolderX=/x\nFolder1b=/b\nMyFolder1=/m\nFolder1=/yes\n",
         {"/yes"}},
        {"blanks around the value dropped, inside kept", "[Files]\nFolder1 =  /my files \n",
         {"/my files"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.file);
        EXPECT_EQ(FolderList::load(), c.expected);
    }
}

// A line break would split the value over two lines, and load drops blanks at its ends, so "
// /leading" would come back as "/leading". One bad folder refuses the whole list: the good "/a"
// before it is not written either.
TEST_F(FolderListTest, RefusesWhatWouldReadBackAsAnotherFolder) {
    const std::string before = "[Files]\nFolder1=/kept\n";
    for (const Folders& folders : {Folders{"/a", "/line\nbreak"}, Folders{"/cr\rhere"},
                                   Folders{" /leading"}, Folders{"/trailing\t"}}) {
        writeSettings(before);
        std::string why;
        EXPECT_FALSE(FolderList::save(folders, "morlevix.ini", &why)) << folders.back();
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(readSettings(), before);
    }
}

}  // namespace
