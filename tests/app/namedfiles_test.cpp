// Catalog files named at start (what the desktop hands over): each one's
// window opens beside the index window, a file outside the catalogs
// directory too; a file that is not a catalog gets the scan's messages; the
// concordance leaves the named catalog's window to read it alone.
#include <unistd.h>

#include <algorithm>

#include "ShellProbe.h"
#include "tests/common/CatalogText.h"
#include "windows/TCatalogWnd.h"
#include "windows/TErrorDialog.h"

namespace {

using probe::Script;
namespace fs = std::filesystem;

// Builds a catalog with exactly one entry. The table test counts on that when it expects one line
// in each catalog window.
std::string catalogText(const std::string& title) {
    return fixture::catalogText(
        title, {{"70001,22", "CACHE.ZIP", "Cache tuner", "CACHE SPEED", {"Tunes the disk cache."}, "8192", "9", "05-Mar-93"}},
        "Captured listing");
}

class NamedFiles : public probe::ShellTest {
protected:
    void SetUp() override {
        probe::ShellTest::SetUp();
        useCatalogFolder(catalogFolder());   // cats/SAMPLE.CAT, "Sample Utilities"
        const fs::path elsewhere = root / "elsewhere";
        // A folder whose name ends like a catalog file, for the case "a_folder". Making it also
        // makes elsewhere, which the files below need.
        fs::create_directories(elsewhere / "folder.cat");
        std::ofstream(elsewhere / "OTHER.CAT", std::ios::binary) << catalogText("Other Library");
        std::ofstream(elsewhere / "second.cat", std::ios::binary) << catalogText("Second Library");
        // This listing has "Lib" where a header has "LIB", so the scan is expected to find no
        // valid layout in it.
        std::ofstream(elsewhere / "NOHEAD.CAT", std::ios::binary)
            << "Captured listing\r\nLib 7  \"Typed by hand\"\r\n";
        // Answers each dialog with OK so that the run goes on, and keeps the words of error
        // dialogs only. The hook is in place before run starts the program, as the messages come
        // up during start-up.
        seams::answerDialogs([this](TWindowsObject& dialog) {
            if (auto* error = dynamic_cast<TErrorDialog*>(&dialog))
                dialogs.push_back(std::string(error->caption()) + ": " + error->text());
            return IDOK;
        });
    }
    void TearDown() override {
        // Goes back before the base class tears down, so that its work is not done from a folder
        // inside the test's root. An empty path means that workIn was not called.
        if (!cwd_.empty()) fs::current_path(cwd_);
        probe::ShellTest::TearDown();
    }

    // Runs the program with the files named; what the catalog windows showed
    // once the splash had gone.
    struct Shown {
        std::vector<std::string> captions;   // sorted
        std::vector<int> lines;              // entry lines of each, in the same order
        // These pointers and the ones below are for comparing only: the program has ended by the
        // time run returns them.
        std::vector<TCatalog*> catalogs;
        std::vector<TCatalog*> scanned;      // the index window's own catalogs
        int indexLines = -1;
    };
    // Puts its own callback around the caller's afterSplash. The files argument replaces any list
    // already in the script.
    Shown run(const std::vector<std::string>& files, Script script = {}) {
        script.files = files;
        Shown shown;
        // A copy, taken before the member is replaced; a reference would make the new callback
        // call itself.
        auto userAfter = script.afterSplash;
        script.afterSplash = [&](TMainFrame& frame) {
            std::vector<TCatalogWnd*> windows = liveChildren<TCatalogWnd>(frame);
            // Sorted by caption, so the results do not depend on the order of the children.
            // captions, lines and catalogs are filled in one loop and share their index.
            std::sort(windows.begin(), windows.end(), [](TCatalogWnd* a, TCatalogWnd* b) {
                return seams::shownText(a->HWindow) < seams::shownText(b->HWindow);
            });
            for (TCatalogWnd* w : windows) {
                shown.captions.push_back(seams::shownText(w->HWindow));
                shown.lines.push_back(w->list->GetCount());
                shown.catalogs.push_back(w->catalog);
            }
            OwnList<TCatalog>& scanned = frame.indexWindow()->catalogs;
            for (scanned.tofirst(); !scanned.offright(); scanned.toright())
                shown.scanned.push_back(scanned.item());
            shown.indexLines = frame.indexWindow()->list->GetCount();
            // Called last, so Shown describes the state before the caller's callback changes it.
            // It may be empty, as in the runs without a script.
            if (userAfter) userAfter(frame);
        };
        EXPECT_EQ(runProgram(script), 0);
        return shown;
    }
    std::string in(const std::string& relative) const { return (root / relative).string(); }
    // Meant for one call in a test: a second would store the changed folder as the one to return
    // to.
    void workIn(const fs::path& folder) {
        cwd_ = fs::current_path();
        fs::current_path(folder);
    }

    std::vector<std::string> dialogs;   // "caption: text" of each message dialog

private:
    fs::path cwd_;
};

// One row: files goes in, the other lists are what must be seen. Open failures appear as plain
// boxes and layout errors as dialogs, so they are kept apart.
struct NamedCase {
    const char* what;
    std::vector<std::string> files;      // under the test's root folder
    std::vector<std::string> captions;   // the catalog windows, sorted
    std::vector<std::string> boxes;      // texts of the boxes shown
    std::vector<std::string> dialogs;    // "caption: text", the root folder as "{root}"
};

class NamedFilesTable : public NamedFiles, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(NamedFilesTable, EachNamedCatalogOpensItsWindowAndTheOthersAreReported) {
    const NamedCase& c = GetParam();
    std::vector<std::string> files;
    for (const std::string& f : c.files) files.push_back(in(f));
    const Shown shown = run(files);

    EXPECT_EQ(shown.captions, c.captions);
    for (int lines : shown.lines) EXPECT_EQ(lines, 1) << "the entries were built";
    std::vector<std::string> boxes;
    for (const auto& box : seams::boxesShown()) {
        boxes.push_back(box.text);
        EXPECT_EQ(box.caption, "Collecting available catalogs");
        EXPECT_EQ(box.style, UINT(MB_ICONSTOP | MB_OK));
    }
    EXPECT_EQ(boxes, c.boxes);
    std::vector<std::string> wanted;
    // Each expected text must contain "{root}": find would otherwise give npos, and replace throws
    // for a position past the end. The 6 is the length of the marker.
    for (std::string d : c.dialogs) wanted.push_back(d.replace(d.find("{root}"), 6, root.string()));
    EXPECT_EQ(dialogs, wanted);
    // The single line is cats/SAMPLE.CAT from the scan, whether or not a named file lies in that
    // folder.
    EXPECT_EQ(shown.indexLines, 1) << "named files are not listed in the index";
}

// "one_file_named_twice" spells the second name with "..", so the match must go by the file and
// not by the text. The box for a file that cannot be opened gives the bare name, while the layout
// message gives the full path.
INSTANTIATE_TEST_SUITE_P(
    Table, NamedFilesTable,
    ::testing::Values(
        NamedCase{"outside_the_catalogs_directory", {"elsewhere/OTHER.CAT"}, {"Other Library"}, {}, {}},
        NamedCase{"two_files", {"elsewhere/second.cat", "elsewhere/OTHER.CAT"},
                  {"Other Library", "Second Library"}, {}, {}},
        NamedCase{"in_the_catalogs_directory", {"cats/SAMPLE.CAT"}, {"Sample Utilities"}, {}, {}},
        NamedCase{"one_file_named_twice", {"elsewhere/OTHER.CAT", "elsewhere/../elsewhere/OTHER.CAT"},
                  {"Other Library"}, {}, {}},
        NamedCase{"without_a_header_the_next_still_opens", {"elsewhere/NOHEAD.CAT", "elsewhere/OTHER.CAT"},
                  {"Other Library"}, {},
                  {"Collecting catalogs: {root}/elsewhere/NOHEAD.CAT, does not have a valid layout"}},
        NamedCase{"missing", {"elsewhere/MISSING.CAT", "elsewhere/OTHER.CAT"}, {"Other Library"},
                  {"Problems opening file: MISSING.CAT"}, {}},
        NamedCase{"a_folder", {"elsewhere/folder.cat"}, {}, {"Problems opening file: folder.cat"}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(NamedFiles, AFileInTheCatalogsDirectoryOpensTheScansOwnCatalog) {
    // The detour through ".." makes the name differ in text from the one the scan used.
    const Shown shown = run({in("cats/../cats/SAMPLE.CAT")});
    ASSERT_EQ(shown.catalogs.size(), 1u);
    ASSERT_EQ(shown.scanned.size(), 1u);
    // Compares addresses: an equal second catalog read from the same file would not do.
    EXPECT_EQ(shown.catalogs[0], shown.scanned[0]) << "one catalog, so one window, for one file";
}

// Beside a catalog named at start, which its window reads meanwhile, the
// concordance does not catch up until Find opens; without one it does.
TEST_F(NamedFiles, ACatalogNamedAtStartIsReadByItsWindowAlone) {
    // caughtUp is the outcome expected after the splash; the local of the same name below holds
    // the one observed.
    const struct {
        const char* what;
        std::vector<std::string> files;
        bool caughtUp;
    } cases[] = {{"named", {in("cats/SAMPLE.CAT")}, false}, {"none named", {}, true}};
    // Each case is a complete run of the program within one test. Script and result are made anew,
    // so nothing carries over from the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        bool caughtUp = false;
        script.afterSplash = [&](TMainFrame& frame) { caughtUp = frame.concordance() != nullptr; };
        run(c.files, script);
        EXPECT_EQ(caughtUp, c.caughtUp);
    }
}

TEST_F(NamedFiles, ARelativeNameIsTakenFromTheCurrentFolder) {
    workIn(root / "elsewhere");
    // The message below must show the full path although a bare name was given, so the name is
    // resolved before it is reported.
    const Shown shown = run({"OTHER.CAT", "NOHEAD.CAT"});
    EXPECT_EQ(shown.captions, std::vector<std::string>{"Other Library"});
    EXPECT_EQ(dialogs, std::vector<std::string>{"Collecting catalogs: " + in("elsewhere/NOHEAD.CAT") +
                                                ", does not have a valid layout"});
}

TEST_F(NamedFiles, ARescanLeavesTheWindowOfAFileOutsideTheDirectory) {
    Script script;
    std::vector<std::string> after;
    script.afterSplash = [&](TMainFrame& frame) {
        PostMessage(frame.indexWindow()->HWindow, WM_RESCAN, 0, 0);
        seams::runPending();
        seams::runPending();
        for (TCatalogWnd* w : liveChildren<TCatalogWnd>(frame)) after.push_back(seams::shownText(w->HWindow));
        std::sort(after.begin(), after.end());
    };
    // Both windows are open before the rescan. run records them first and then calls the script's
    // callback, so after holds only what is left.
    run({in("elsewhere/OTHER.CAT"), in("cats/SAMPLE.CAT")}, script);
    // The scan's catalogs go with their windows; the other file is not the scan's.
    EXPECT_EQ(after, std::vector<std::string>{"Other Library"});
}

TEST_F(NamedFiles, TheLastNamedCatalogsWindowIsActiveOnceTheSplashHasGone) {
    Script script;
    std::vector<std::string> active;
    script.afterSplash = [&](TMainFrame& frame) {
        // The Window menu lists the child windows and ticks the active one. Gathering each ticked
        // child makes two ticks, or none, fail as well.
        for (const auto& popup : seams::menuBar(frame.HWindow).left)
            for (const auto& item : popup.items)
                if (item.child && item.checked) active.push_back(seams::shownText(item.child));
    };
    // NOHEAD.CAT comes last but opens no window, so the active one must be that of OTHER.CAT, the
    // last that did open.
    run({in("elsewhere/second.cat"), in("elsewhere/OTHER.CAT"), in("elsewhere/NOHEAD.CAT")}, script);
    EXPECT_EQ(active, std::vector<std::string>{"Other Library"});
}

}  // namespace
