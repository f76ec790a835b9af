// A catalogs directory that holds more than catalogs: junk, cut files, odd
// encodings, and names that are not files at all. The scan lists what is valid,
// reports what is not, never blocks, and changes nothing on disk.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "WindowsHarness.h"

namespace {

using harness::catalogText;
using harness::entry;
using namespace std::string_literals;
namespace fs = std::filesystem;

class BadDirTest : public harness::WindowsTest {
protected:
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> sortedLines() {
        std::vector<std::string> all = lines(*index().list);
        std::sort(all.begin(), all.end());
        return all;
    }
};

// Opens the FIFO for writing if the scan is still running after a while: a
// scan blocked in opening it then gets an empty file and goes on, and the test
// learns that it was opened.
class FifoWatch {
public:
    explicit FifoWatch(const fs::path& fifo) : fifo_(fifo), thread_([this] { watch(); }) {}
    ~FifoWatch() {
        done_ = true;
        thread_.join();
    }
    void finished() { done_ = true; }
    bool wasOpened() const { return opened_; }

private:
    void watch() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done_) return;
        const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            opened_ = true;
            ::close(fd);
        }
    }
    fs::path fifo_;
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

struct FileRow {
    const char* name;
    std::string bytes;
    const char* listedAs;   // the index line; nullptr: reported as not a valid layout
};

TEST_F(BadDirTest, OddFilesAreListedReportedOrSkippedAndNothingBlocks) {
    const std::string valid = catalogText("Valid", {entry("One")});
    const FileRow rows[] = {
        {"A-EMPTY.CAT", "", nullptr},
        {"B-JUNK.CAT", "\x7f" "ELF\x02\x01\0\0\xff\xfe\n\x89PNG\r\n\x1a\nLIB"s, nullptr},
        {"C-NULS.CAT", "\0\0\0LIB 1 \"Hidden behind NULs\"\r\n[1,1]\r\n"s, nullptr},
        {"D-CTRLZ.CAT", "\x1a" + valid, nullptr},
        {"E-CRONLY.CAT", "\r\r\r\r\r", nullptr},
        {"F-LASTLINE.CAT", "Captured\r\nLIB 1  \"Header is the last line\"", nullptr},
        {"G-HUGE.CAT", std::string(10 * 1024 * 1024, 'h') + "\r\nLIB 2  \"After a huge line\"\r\n", "After a huge line"},
        {"H-NOQUOTE.CAT", "LIB 7 Plain Title\r\n[1,1]\r\n", "Plain Title"},
        {"I-BARE.CAT", "LIB 7\r\n[1,1]\r\n", "I-BARE.CAT"},
        {"J-NULTITLE.CAT", "LIB 1 \"Before\0junk\"\r\n"s, "Befo"},
        {"K-LATIN.CAT", "LIB 1 \"Caf\xe9 \x81\x8d\x8f\x90\x9d\"\r\n", "Caf\xe9 \x81\x8d\x8f\x90\x9d"},
        {"L-UTF8.CAT", "LIB 1 \"\xc3\xa9t\xc3\xa9 \xe2\x82\xac\"\r\n", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
        {"M-VALID.CAT", valid, "Valid"},
    };
    for (const FileRow& row : rows) write(row.name, row.bytes);
    ASSERT_EQ(mkfifo((cats / "PIPE.CAT").c_str(), 0600), 0);
    fs::create_directory(cats / "FOLDER.CAT");
    fs::create_symlink(cats / "nowhere", cats / "DANGLING.CAT");
    const std::string settingsBefore = bytesOf(config / "morlevix.ini");

    FifoWatch watch(cats / "PIPE.CAT");
    start();
    watch.finished();
    EXPECT_FALSE(watch.wasOpened()) << "the scan opened a FIFO";

    std::vector<std::string> listed;
    std::vector<std::string> reported;
    for (const FileRow& row : rows) {
        if (row.listedAs) listed.push_back(row.listedAs);
        else reported.push_back((cats / row.name).string() + ", does not have a valid layout");
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(sortedLines(), listed);
    std::vector<std::string> texts;
    for (const harness::DialogRecord& d : dialogs) {
        EXPECT_EQ(d.caption, "Collecting catalogs");
        texts.push_back(d.text);
    }
    EXPECT_EQ(texts, reported) << "reports come in the order of the names";
    EXPECT_TRUE(boxes().empty());

    for (const FileRow& row : rows) EXPECT_EQ(bytesOf(cats / row.name), row.bytes) << row.name;
    EXPECT_EQ(bytesOf(config / "morlevix.ini"), settingsBefore);
}

// Titles are bytes: a title that is not valid UTF-8 (shown as Windows-1252,
// including the bytes that code page leaves undefined) or is valid UTF-8 must
// come back from the window system byte for byte, or the catalog and entry
// behind a line could not be found again by its text.
TEST_F(BadDirTest, TitlesInAnyEncodingRoundTripThroughTheWindows) {
    const std::string titles[] = {
        "Caf\xe9 na\xefve \x80uro",           // Windows-1252
        "Odd \x81\x8d\x8f\x90\x9d bytes",     // undefined in Windows-1252
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x9a",   // UTF-8
        "Cut \xc3 UTF-8 \xe2\x82",            // broken UTF-8
        "Control \x01\x7f bytes",
    };
    int n = 0;
    for (const std::string& t : titles) {
        const std::string entryTitle = "Entry of " + t;
        write("T" + std::to_string(n++) + ".CAT", catalogText(t, {entry(entryTitle), entry("Plain entry")}));
    }
    start();
    EXPECT_TRUE(dialogs.empty());
    std::vector<std::string> want(std::begin(titles), std::end(titles));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sortedLines(), want);

    for (const std::string& t : titles) {
        SCOPED_TRACE(testing::PrintToString(t));
        choose(*index().list, t);
        TCatalogWnd* shown = catalogWindow(t);
        ASSERT_NE(shown, nullptr) << "the catalog could not be found by its title";
        EXPECT_EQ(captionOf(shown->HWindow), t);
        const std::string entryTitle = " Entry of " + t + "\n";
        ASSERT_GE(lineOf(*shown->list, entryTitle), 0) << "entry line did not keep its bytes";
        choose(*shown->list, entryTitle);
        TDetailWnd* detail = nullptr;
        for (TDetailWnd* d : live<TDetailWnd>())
            if (d->entry && std::string(d->entry->title()) == entryTitle) detail = d;
        ASSERT_NE(detail, nullptr) << "the entry could not be found by its title";
        char caption[1024] = {};
        GetWindowText(detail->HWindow, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), entryTitle);
    }
    EXPECT_EQ(frame->catalogRequests, int(std::size(titles)));
    EXPECT_EQ(frame->entryRequests, int(std::size(titles)));
}

// The settings file is someone's own: other sections, comments, CR LF line
// ends, the key spelt in another letter case. The scan finds the directory
// there and leaves the file as it was.
TEST_F(BadDirTest, AHandEditedSettingsFileIsReadAndLeftAlone) {
    write("ONE.CAT", catalogText("Found", {entry("x")}));
    const std::string settings = "; my settings\r\n[Window]\r\nCatDir=/nowhere/\r\n\r\n[GENERAL]\r\n  catdir = " +
                                 cats.string() + "/ \r\nOther=\xff\0keep\r\n"s;
    {
        std::ofstream ini(config / "morlevix.ini", std::ios::binary | std::ios::trunc);
        ini << settings;
    }
    start();
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Found"}));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(bytesOf(config / "morlevix.ini"), settings);
}

// Settings that name no usable directory: a missing one, a file, junk. Each
// scan finds nothing and says nothing; the lists stay empty.
TEST_F(BadDirTest, ADirectorySettingThatNamesNoDirectoryListsNothing) {
    write("ONE.CAT", catalogText("Found", {entry("x")}));
    const std::string cases[] = {
        (root / "missing").string() + "/",
        (cats / "ONE.CAT").string() + "/",
        "/dev/null/",
        std::string(254, 'x'),
    };
    for (const std::string& dir : cases) {
        SCOPED_TRACE(dir.substr(0, 60));
        useCatalogFolder(dir);
        start();
        EXPECT_TRUE(lines(*index().list).empty());
        EXPECT_EQ(index().catalogs.count(), 0);
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(dialogs.empty());
        DestroyWindow(frameWindow);
        seams::runPending();
        frame = nullptr;
    }
}

}  // namespace
