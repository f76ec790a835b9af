// --which and the user's own files on the command line: what it prints for
// each named file, its exit statuses, --files against the [Files] setting,
// and --find's have: terms.
#include <sstream>

#include "app/CommandLine.h"
#include "tests/app/CommandLineRun.h"
#include "tests/common/CatalogText.h"
#include "tests/common/FolderTest.h"
#include "tests/common/TreeFingerprint.h"
#include "search/Concordance.h"
#include <sys/stat.h>

namespace {

class Which : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        cats = folder("cats").string() + "/";
        writeFile(cats + "TOOLS.CAT",
                  fixture::catalogText("Handy Tools", {{"70001,11", "GIFVU32.ZIP", "GIF viewer", "GIF", {"x"}, "24576", "12"},
                                                       {"70002,22", "ZMODEM.ARC", "Zmodem driver", "ZM", {"y"}, "1024", "300"}}));
        writeFile(cats + "MORE.CAT",
                  fixture::catalogText("More Tools", {{"70003,33", "gifvu32.zip", "GIF viewer 2", "GIF", {"z"}, "30000", "4"}}));
        mine = folder("mine").string();
        writeFile(mine + "/GIFVU32.ZIP", std::string(24576, 'g'));
        writeFile(mine + "/NOTES.TXT", "notes");
    }

    using Run = clitest::Run;
    Run run(std::vector<std::string> arguments) {
        Run r = clitest::run(std::move(arguments));
        EXPECT_TRUE(r.handled);
        return r;
    }

    std::string tools(const std::string& rest) { return cats + "TOOLS.CAT\tHandy Tools\t" + rest + "\n"; }
    std::string more(const std::string& rest) { return cats + "MORE.CAT\tMore Tools\t" + rest + "\n"; }

    std::string cats, mine;
};

TEST_F(Which, PrintsTheEntriesOfEachFileWithItsLocalPathFirst) {
    const std::string gif = "GIFVU32.ZIP\tGIF viewer\t03-Mar-93\t12\t24576";
    const std::string gif2 = "gifvu32.zip\tGIF viewer 2\t03-Mar-93\t4\t30000";
    const std::string zmodem = "ZMODEM.ARC\tZmodem driver\t03-Mar-93\t300\t1024";
    const std::string copy = mine + "/GIFVU32.ZIP";
    const struct {
        std::vector<std::string> arguments;
        bool filesSetting;   // [Files] names the folder mine
        int status;
        std::string out;
    } cases[] = {
        // A path: the entries of its name in every catalog, in the catalogs' order.
        {{"--which", copy}, false, 0, copy + "\t" + tools(gif) + copy + "\t" + more(gif2)},
        // A bare name: its copy among the folders, else no local path.
        {{"--which", "gifvu32.zip", "--files", mine}, false, 0, copy + "\t" + tools(gif) + copy + "\t" + more(gif2)},
        {{"--which", "gifvu32.zip"}, true, 0, copy + "\t" + tools(gif) + copy + "\t" + more(gif2)},
        {{"--which", "gifvu32.zip"}, false, 0, "\t" + tools(gif) + "\t" + more(gif2)},
        {{"--which", "zmodem.arc", "--files", mine}, false, 0, "\t" + tools(zmodem)},
        // --files for this run only, in place of the setting.
        {{"--which", "gifvu32.zip", "--files", cats}, true, 0, "\t" + tools(gif) + "\t" + more(gif2)},
        // One line for a file no catalog knows, the others as they are.
        {{"--which", mine + "/NOTES.TXT", "ZMODEM.ARC"}, false, 1,
         mine + "/NOTES.TXT\tno catalog knows this file\n\t" + tools(zmodem)},
        {{"--which=NO.ZIP"}, false, 1, "NO.ZIP\tno catalog knows this file\n"},
        {{"--which", "a\tb"}, false, 1, "a\\tb\tno catalog knows this file\n"},
        {{"--which", "NOTES.TXT", "zmodem.arc", "--json"}, false, 1,
         "{\"local\": \"NOTES.TXT\", \"known\": false}\n"
         "{\"local\": \"\", \"path\": \"" + cats + "TOOLS.CAT\", \"catalog\": \"Handy Tools\", \"file\": \"ZMODEM.ARC\", "
         "\"title\": \"Zmodem driver\", \"date\": \"03-Mar-93\", \"downloads\": 300, \"bytes\": 1024}\n"},
        // have: on --find, against the folders of the run.
        {{"--find", "have:no", "--files", mine}, false, 0, tools(zmodem)},
        {{"--find", "have:same", "--sort", "title"}, true, 0, tools(gif)},
        {{"--find", "have:yes catalog:more"}, true, 0, more(gif2)},
        {{"--find", "have:yes"}, false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        if (c.filesSetting)
            writeSettings("[General]\nCatDir=" + cats + "\n[Files]\nFolder1=" + mine + "\n");
        else
            useCatalogFolder(cats);
        const Run r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Which, ErrorsEndInTwoWithAMessage) {
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"--which"}, "morlevix: --which needs a file"},
        {{"--which", "--json"}, "morlevix: --which needs a file"},
        // An empty argument names no file: it is no file that no catalog knows.
        {{"--which", ""}, "morlevix: --which got an empty file name"},
        {{"--which=", "A.ZIP"}, "morlevix: --which got an empty file name"},
        {{"--which", "A.ZIP", "--find", "x"}, "morlevix: --which goes without --find and --reindex"},
        {{"--which", "A.ZIP", "--reindex"}, "morlevix: --which goes without --find and --reindex"},
        {{"--which", "A.ZIP", "--files"}, "morlevix: --files needs a value"},
        {{"--which", "A.ZIP", "--catdir", cats + "missing/"}, "morlevix: the catalogs directory is missing"},
        {{"--files", mine}, "morlevix: --find or --reindex is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Run r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
    // An unreadable folder is named, and the rest answered; as grep, the
    // status says that something could not be read.
    const Run r = run({"--which", "GIFVU32.ZIP", "--catdir", cats, "--files", mine + "/missing", "--files", mine});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "morlevix: cannot read the folder " + mine + "/missing\n");
    EXPECT_EQ(r.out.substr(0, mine.size()), mine);
}

// A search that needs no file walks none and leaves the last walk's files.
TEST_F(Which, OnlyWhatLooksAtTheFilesWalksThem) {
    useCatalogFolder(cats);
    EXPECT_EQ(run({"--which", "GIFVU32.ZIP", "--files", mine}).status, 0);
    EXPECT_EQ(run({"--find", "zmodem"}).status, 0);
    search::Concordance index({}, cats);
    EXPECT_EQ(index.find("have:yes").total, 2);
    // have: walks the folders of the run: none here.
    EXPECT_EQ(run({"--find", "have:yes"}).status, 1);
}

TEST_F(Which, HelpTellsIt) {
    const Run r = run({"--help"});
    for (const char* text : {"--which FILE...", "--files DIR", "have:no", "catalog:WORD"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

// Walked, matched, searched and asked about, the user's folders stay as
// they were: bytes, times, rights and places.
TEST_F(Which, NothingInTheFoldersIsEverTouched) {
    const std::filesystem::path tree = mine;
    std::filesystem::create_directories(tree / "sub");
    writeFile(tree / "sub/ZMODEM.ARC", std::string(1024, 'z'));
    std::filesystem::create_symlink("..", tree / "sub/up");
    std::filesystem::create_symlink("GIFVU32.ZIP", tree / "copy.zip");
    ASSERT_EQ(mkfifo((tree / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(tree / "shut");
    writeFile(tree / "shut/X", "x");
    chmod((tree / "shut").c_str(), 0);
    useCatalogFolder(cats);
    const std::pair<const char*, std::vector<std::string>> runs[] = {
        {"which, walked from nothing", {"--which", mine + "/GIFVU32.ZIP", "copy.zip", "--files", mine}},
        {"which again", {"--which", "ZMODEM.ARC", "NOTES.TXT", "--json", "--files", mine}},
        {"find have:", {"--find", "have:no", "--files", mine, "--files", mine + "/sub"}},
        {"reindex", {"--reindex", "--files", mine}},
    };
    for (const auto& [name, arguments] : runs) {
        SCOPED_TRACE(name);
        const auto before = fixture::treeFingerprint(tree);
        run(arguments);
        EXPECT_EQ(fixture::treeFingerprint(tree), before);
    }
    const auto before = fixture::treeFingerprint(tree);
    {
        search::Concordance index({}, cats);
        index.setOwnFolders({mine});
        index.updateInBackground(cats);
        index.waitForUpdate();
        EXPECT_EQ(index.ownFiles("").size(), 5u);   // the link to a file is one; the pipe none
        index.entriesNamed("GIFVU32.ZIP");
        index.find("have:same");
        index.rebuild(cats);
    }
    EXPECT_EQ(fixture::treeFingerprint(tree), before);
}

}  // namespace
