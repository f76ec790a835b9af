// The user's own files through the program's frame: the folders box and the
// settings it keeps, the Your files window on the samples with their tree of
// files, the road from a file to its entry's detail window, the Find
// window's marks, and the folders left as they were by all of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/TMainFrame.h"
#include "app/TViewerApp.h"
#include "tests/app/ViewerStart.h"
#include "framework/testing/ControlSeams.h"
#include "framework/testing/TestSeams.h"
#include "search/Concordance.h"
#include "tests/common/ProgramTest.h"
#include "tests/common/TreeFingerprint.h"
#include "windows/TDetailWnd.h"
#include "windows/TFilesFoldersDialog.h"
#include "windows/TFindWnd.h"
#include "windows/TIdxWindow.h"
#include "windows/TYourFilesWnd.h"
#include "yourfiles/FolderList.h"

namespace {

namespace fs = std::filesystem;

// The tests copy from here and work on the copies, so the program under test is never pointed at
// the samples themselves.
const fs::path kSamples = fs::path(MORLEVIX_TEST_DIR) / "../../samples";

// SetUp only lays out the folders and does not start the program, so a test can write its settings
// first and then call start(). A test may go through start() and stop() several times, once per
// case of a table.
class YourFilesTest : public fixture::ProgramTest {
protected:
    void SetUp() override {
        fixture::ProgramTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // copying below would go on with folders that may not be there.
        if (HasFatalFailure()) return;
        cats = catalogsFolder();
        for (const char* name : {"DOSUTIL.CAT", "Utils.Cat", "GRAPHICS.CAT"})
            fs::copy_file(kSamples / name, cats / name);
        // Recursive because the samples hold a subfolder, disk2, that the tests look for. Nothing
        // tells the program about this folder yet: a test names it through the folders box or with
        // FolderList::save.
        mine = root / "mine";
        fs::copy(kSamples / "files", mine, fs::copy_options::recursive);
        answerEverything();
    }

    // Also closes the program for a test that a failed ASSERT ended before its own stop(). The
    // base class gets its turn only when the windows are gone.
    void TearDown() override {
        stop();
        fixture::ProgramTest::TearDown();
    }

    // May be called twice in a row: the second time program is null and frameWindow is 0, so
    // nothing is left to destroy. MainWindow is cleared first, so the application no longer points
    // to the frame when its window goes, and the messages this leaves behind are served while the
    // program object still exists.
    void stop() {
        if (program) program->MainWindow = nullptr;
        if (IsWindow(frameWindow)) DestroyWindow(frameWindow);
        seams::runPending();
        program.reset();
        frame = nullptr;
        frameWindow = 0;
    }

    // Fills program, frame and frameWindow, which hold good until stop().
    void start() {
        apptest::startViewer(program, frame, frameWindow);
    }

    // The folders box from the menu, handled by the test's hand; what it ended with.
    int runFoldersBox(const std::function<int(TFilesFoldersDialog&)>& hand) {
        // Stays -1 if the folders box never came up, so a caller that compares the result with
        // IDOK notices.
        int seen = -1;
        seams::answerDialogs([&](TWindowsObject& dialog) {
            auto* box = dynamic_cast<TFilesFoldersDialog*>(&dialog);
            // Another dialog that comes up meanwhile is simply answered with OK and does not count
            // as the box.
            if (!box) return IDOK;
            return seen = hand(*box);
        });
        EXPECT_TRUE(seams::chooseMenuItem(frameWindow, CM_FILESFOLDERS));
        seams::runPending();
        // The handler above holds references to seen and hand, which end with this call. It has to
        // be replaced before returning, or a later dialog would run through dead references.
        seams::answerDialogs([](TWindowsObject&) { return IDOK; });
        return seen;
    }

    static std::vector<std::string> listed(TFilesFoldersDialog& box) {
        std::vector<std::string> lines;
        for (int i = 0; i < box.list->GetCount(); ++i) lines.push_back(seams::shownLine(box.list->HWindow, i));
        return lines;
    }

    // Replaces whatever the field held, in one step and without keystrokes.
    static void type(TFilesFoldersDialog& box, const std::string& text) {
        SetDlgItemText(box.HWindow, TFilesFoldersDialog::pathId, text.c_str());
    }

    // The pass the frame started, let finish, and the windows' polls after it.
    void settle() {
        // In a void helper a failed ASSERT returns from the helper only; the calling test goes on.
        ASSERT_NE(frame->concordance(), nullptr);
        // The pass runs in the background, so its results can be checked only after this wait. The
        // windows pick them up when their poll timer fires; sending WM_TIMER by hand spares the
        // test from waiting for the real timer. A window that is not open is skipped.
        frame->concordance()->waitForUpdate();
        if (TYourFilesWnd* files = frame->yourFilesWindow()) SendMessage(files->HWindow, WM_TIMER, TYourFilesWnd::pollTimer);
        if (TFindWnd* find = frame->findWindow()) SendMessage(find->HWindow, WM_TIMER, TFindWnd::pollTimer);
        seams::runPending();
    }


    fs::path cats, mine;
    std::unique_ptr<TViewerApp> program;
    // Not owned here; stop() resets it together with the window handle.
    TMainFrame* frame = nullptr;
    // Kept beside frame so that stop() can ask IsWindow about the handle without going through the
    // frame object.
    HWND frameWindow = 0;
};

TEST_F(YourFilesTest, TheBoxKeepsItsFoldersInTheSettingsAndEveryOtherLine) {
    // The [Files] section stands between two others, so a save that damaged the lines before or
    // after it would show.
    const std::string others = "[General]\nCatDir=" + cats.string() + "/\n[Files]\nFolder1=/old/one\nFolder2=/old/two\n"
                               "[Window]\nState=1\n";
    struct Case {
        const char* what;
        std::function<int(TFilesFoldersDialog&)> hand;
        std::vector<std::string> stored;   // nothing: the settings file as it was
        std::vector<std::string> requests; // where the chooser opened
        // How many message boxes the case brings up; each must carry the text for an invalid path.
        std::size_t boxes = 0;
    };
    const std::vector<Case> cases = {
        {"remove one, type one, choose one",
         [&](TFilesFoldersDialog& box) {
             // The stored folders are listed in the order of their numbers. Removing row 0 leaves
             // /old/two, and what is added later goes to the end.
             EXPECT_EQ(listed(box), (std::vector<std::string>{"/old/one", "/old/two"}));
             box.list->SetSelIndex(0);
             seams::clickButton(box.HWindow, TFilesFoldersDialog::removeId);
             // The tilde becomes the home folder and the closing slash is dropped, so the list
             // shows home/typed. The chooser is then expected to open there, at the folder just
             // added.
             type(box, "~/typed/");
             seams::clickButton(box.HWindow, TFilesFoldersDialog::addId);
             seams::answerFolderChooser([&](const seams::FolderRequest&) { return mine.string(); });
             seams::clickButton(box.HWindow, TFilesFoldersDialog::browseId);
             EXPECT_EQ(listed(box), (std::vector<std::string>{"/old/two", home.string() + "/typed", mine.string()}));
             return IDOK;
         },
         {"/old/two", home.string() + "/typed", mine.string()}, {home.string() + "/typed"}},
        {"a path typed and OK pressed at once is kept, a folder given twice once",
         [&](TFilesFoldersDialog& box) {
             // With its closing slash dropped this is /old/one, which is listed already, so the
             // list stays at two. The next path is never added with the button: OK has to take it
             // from the field, without the blanks around it.
             type(box, "/old/one/");
             seams::clickButton(box.HWindow, TFilesFoldersDialog::addId);
             type(box, "  /new/place  ");
             return IDOK;
         },
         {"/old/one", "/old/two", "/new/place"}, {}},
        {"cancel leaves the settings as they were",
         [&](TFilesFoldersDialog& box) {
             // The removal happens in the box only; the file is written, if at all, on OK.
             seams::clickButton(box.HWindow, TFilesFoldersDialog::removeId);
             return IDCANCEL;
         },
         {}, {}},
        {"a cancelled chooser adds nothing; a relative path is refused and kept for mending",
         [&](TFilesFoldersDialog& box) {
             // An empty optional stands for a chooser the user cancelled. The request is still
             // recorded, which is why this case expects one start folder, /old/one.
             seams::answerFolderChooser([](const seams::FolderRequest&) { return std::nullopt; });
             seams::clickButton(box.HWindow, TFilesFoldersDialog::browseId);
             type(box, "relative/path");
             seams::clickButton(box.HWindow, TFilesFoldersDialog::addId);
             char kept[64] = {};
             GetDlgItemText(box.HWindow, TFilesFoldersDialog::pathId, kept, sizeof kept);
             EXPECT_STREQ(kept, "relative/path");
             EXPECT_EQ(listed(box), (std::vector<std::string>{"/old/one", "/old/two"}));
             // The refused text is still in the field, so OK tries it again. That makes two
             // message boxes, one from Add and one from OK.
             seams::clickButton(box.HWindow, IDOK);   // refused again: the box stays
             EXPECT_TRUE(IsWindow(box.HWindow));
             return IDCANCEL;
         },
         {}, {"/old/one"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(others);
        start();
        // Cleared after the start, so only boxes brought up by the case itself are counted.
        seams::clearBoxesShown();
        // The list of requests keeps growing from case to case, so each case looks only at those
        // after this count.
        const std::size_t chooserBefore = seams::folderRequests().size();
        runFoldersBox(c.hand);
        // An empty list means that the whole file must be unchanged, character for character, not
        // that no folders are stored.
        if (c.stored.empty()) {
            EXPECT_EQ(readSettings(), others);
        } else {
            EXPECT_EQ(yourfiles::FolderList::load(), c.stored);
            const std::string now = readSettings();
            EXPECT_NE(now.find("CatDir=" + cats.string() + "/\n"), std::string::npos) << now;
            EXPECT_NE(now.find("[Window]\nState=1\n"), std::string::npos) << now;
        }
        std::vector<std::string> starts;
        for (std::size_t i = chooserBefore; i < seams::folderRequests().size(); ++i)
            starts.push_back(seams::folderRequests()[i].start);
        EXPECT_EQ(starts, c.requests);
        ASSERT_EQ(seams::boxesShown().size(), c.boxes);
        for (const seams::BoxRecord& box : seams::boxesShown()) EXPECT_EQ(box.text, "Invalid path given.");
        stop();
    }
}

}  // namespace

namespace {

// Drops the second column, whose path differs from run to run. The later columns move up by one:
// Title is then at 2 and Catalog at 3. The rows are taken by value, so the caller's stay whole.
std::vector<std::vector<std::string>> withoutFolders(std::vector<std::vector<std::string>> rows) {
    for (auto& row : rows)
        if (row.size() > 1) row.erase(row.begin() + 1);
    return rows;
}

TEST_F(YourFilesTest, TheWindowListsTheSampleFilesWithTheirEntriesAndOpensThemLeavingTheFoldersAsTheyWere) {
    // Taken before the program starts and compared after stop(), so anything done to the files
    // while closing down would show too.
    const std::map<std::string, std::string> before = fixture::treeFingerprint(mine);
    start();
    // The folder chosen in the box, then the window on its key.
    seams::answerFolderChooser([&](const seams::FolderRequest&) { return mine.string(); });
    EXPECT_EQ(runFoldersBox([](TFilesFoldersDialog& box) {
                  seams::clickButton(box.HWindow, TFilesFoldersDialog::browseId);
                  return IDOK;
              }),
              IDOK);
    // The key goes to the window with the focus, so the focus is put on the index window's list
    // first.
    SetFocus(frame->indexWindow()->list->HWindow);
    seams::typeKey('F', FCONTROL | FSHIFT);
    seams::runPending();
    TYourFilesWnd* files = frame->yourFilesWindow();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(GetFocus(), files->filter->HWindow);
    EXPECT_EQ(seams::accessibleName(files->filter->HWindow), "Filter by name");
    EXPECT_EQ(seams::accessibleName(files->list->HWindow), "Your files and their entries");
    settle();

    EXPECT_EQ(seams::columnTitles(files->list->HWindow),
              (std::vector<std::string>{"Name", "Folder", "Size", "Title", "Catalog", "Date"}));
    const std::vector<std::vector<std::string>> rows = seams::shownRows(files->list->HWindow);
    // Each file once per entry of its name.
    std::map<std::string, std::vector<std::string>> titlesOf;
    std::map<std::string, std::string> folderOf;
    // A file with two entries would give two rows and so two titles under one name.
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 6u);
        titlesOf[row[0]].push_back(row[3]);
        folderOf[row[0]] = row[1];
    }
    EXPECT_EQ(folderOf["CRCCHKPR.ARC"], (mine / "disk2").string());
    EXPECT_EQ(folderOf["MYNOTES.TXT"], mine.string());
    // Looking up a missing name yields an empty list, so a file that is not shown fails the
    // comparison.
    EXPECT_EQ(titlesOf["MYNOTES.TXT"], (std::vector<std::string>{"No catalog knows this file"}));
    EXPECT_EQ(titlesOf["CRCCHKPR.ARC"], (std::vector<std::string>{"Improved CRC checker for laptops"}));
    EXPECT_EQ(titlesOf["NOTESPRO.LZH"], (std::vector<std::string>{"Colourful note pad TSR (update)"}));
    EXPECT_EQ(titlesOf["KeyClk.Zip"], (std::vector<std::string>{"Keyboard click TSR (another size: 3584 bytes)"}));
    // Counts distinct names, not rows, as the status line counts files and not entries.
    EXPECT_EQ(titlesOf.size(), 7u);
    EXPECT_EQ(files->statusText(), "7 files");
    // Sizes stand to the right as numbers do; a folder too long for its column keeps its end.
    EXPECT_TRUE(seams::shownCell(files->list->HWindow, 0, 2).rightAligned);
    EXPECT_FALSE(seams::shownCell(files->list->HWindow, 0, 1).rightAligned);
    // Narrow enough to cut long paths. Rows that still fit are skipped below; for the others the
    // last three characters must be those of the whole path.
    seams::setColumnWidth(files->list->HWindow, 1, 90);
    for (int r = 0; r < int(rows.size()); ++r) {
        const std::string shown = seams::shownCell(files->list->HWindow, r, 1).text;
        const std::string whole = rows[std::size_t(r)][1];
        if (shown == whole) continue;
        const std::string tail = whole.substr(whole.size() - 3);
        EXPECT_EQ(shown.substr(shown.size() - 3), tail) << shown << " of " << whole;
    }

    // Typing filters by name, in any letter case.
    seams::typeText(files->filter->HWindow, "ff2");
    seams::runPending();
    const std::vector<std::vector<std::string>> ff = withoutFolders(seams::shownRows(files->list->HWindow));
    ASSERT_EQ(ff.size(), 1u);
    // The catalog's title is taken from the row itself, so this comparison checks the other four
    // columns.
    EXPECT_EQ(ff[0], (std::vector<std::string>{"ff21.lzh", "806", "Network-aware file finder", ff[0][3], "25-Dec-93"}));
    EXPECT_EQ(files->statusText(), "1 file with that in the name");

    // Down and Enter: the entry's detail window, telling of the copy.
    seams::pressKey(files->filter->HWindow, VK_DOWN);
    EXPECT_EQ(GetFocus(), files->list->HWindow);
    seams::pressKey(files->list->HWindow, VK_RETURN);
    seams::runPending();
    std::vector<TDetailWnd*> details = liveChildren<TDetailWnd>(*frame);
    ASSERT_EQ(details.size(), 1u);
    ASSERT_NE(details[0]->entry, nullptr);
    // The entry is in capitals and the file on disk is ff21.lzh: names match in any letter case.
    EXPECT_STREQ(details[0]->entry->filename(), "FF21.LZH");
    EXPECT_EQ(details[0]->ownCopy(), "Your copy: " + (mine / "ff21.lzh").string() + " (same size)");
    EXPECT_EQ(details[0]->ownCopyText->GetText(), details[0]->ownCopy());
    EXPECT_TRUE(IsWindowVisible(details[0]->ownCopyText->HWindow));

    // A file no catalog knows opens nothing.
    files->focusFilter(true);
    seams::typeText(files->filter->HWindow, "mynotes");
    seams::runPending();
    // Only "mynotes" by itself leaves this one row, so the "ff2" typed before must have been
    // replaced, not added to.
    ASSERT_EQ(files->list->GetCount(), 1);
    seams::doubleClickRow(files->list->HWindow, 0);
    seams::runPending();
    // The one window is still that of ff21.lzh, opened above.
    EXPECT_EQ(liveChildren<TDetailWnd>(*frame).size(), 1u);

    // Find marks the same file and the one of another size, and tells what the marks mean.
    ASSERT_TRUE(seams::chooseMenuItem(frameWindow, CM_FINDALL));
    seams::runPending();
    TFindWnd* find = frame->findWindow();
    ASSERT_NE(find, nullptr);
    // Needed again because the Find window was not open at the first call and has not polled yet.
    settle();
    EXPECT_EQ(seams::columnTitles(find->results->HWindow).back(), "Yours");
    EXPECT_NE(seams::columnToolTip(find->results->HWindow, 6).find("another size"), std::string::npos);
    struct Case {
        const char* query;
        const char* file;
        const char* mark;
    };
    // A tick stands for a copy of the same size, the unequal sign for one of another size.
    // FF21.ZIP has no mark although ff21.lzh is there: the extension counts as part of the name.
    const Case cases[] = {
        {"file:FF21.LZH", "FF21.LZH", "\u2713"},
        {"file:FF21.ZIP", "FF21.ZIP", ""},
        {"file:KEYCLK.ZIP", "KEYCLK.ZIP", "\u2260"},
        {"file:SNAPIT.ZIP", "SNAPIT.ZIP", "\u2260"},
        {"file:CRCCHKPR.ARC", "CRCCHKPR.ARC", "\u2713"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        find->focusQuery(true);
        seams::typeText(find->query->HWindow, c.query);
        seams::runPending();
        const std::vector<std::vector<std::string>> found = seams::shownRows(find->results->HWindow);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0][1], c.file);
        EXPECT_EQ(found[0][6], c.mark);
    }
    EXPECT_TRUE(seams::boxesShown().empty());

    // The folder taken out again: the open window lists nothing of it.
    runFoldersBox([](TFilesFoldersDialog& box) {
        seams::clickButton(box.HWindow, TFilesFoldersDialog::removeId);
        return IDOK;
    });
    settle();
    EXPECT_EQ(files->list->GetCount(), 0);
    EXPECT_EQ(files->statusText(), "No folders of your files are set: Catalogs, Your files folders...");
    // Closed here and not left to TearDown, so the comparison below covers the shutdown as well.
    stop();
    EXPECT_EQ(fixture::treeFingerprint(mine), before);
}

TEST_F(YourFilesTest, TabReachesEveryControlOfTheBoxInTheOrderTheyStandIn) {
    writeSettings("[Files]\nFolder1=/old/one\n");
    start();
    // Declared outside the hand, so the count after the box shows that the hand ran at all;
    // otherwise the checks inside it could be skipped unnoticed.
    std::vector<HWND> reached;
    runFoldersBox([&](TFilesFoldersDialog& box) {
        // On screen as the user has it; the test's answer comes before the show.
        ShowWindow(box.HWindow, SW_SHOW);
        seams::runPending();
        SetFocus(box.list->HWindow);
        // Seven controls and seven presses: the last one must come back to the list where the walk
        // began. Each key goes to the control that has the focus by then.
        for (int i = 0; i < 7; ++i) {
            seams::pressKey(GetFocus(), VK_TAB);
            reached.push_back(GetFocus());
        }
        const HWND h = box.HWindow;
        EXPECT_EQ(reached, (std::vector<HWND>{GetDlgItem(h, TFilesFoldersDialog::browseId),
                                               GetDlgItem(h, TFilesFoldersDialog::removeId),
                                               GetDlgItem(h, TFilesFoldersDialog::pathId),
                                               GetDlgItem(h, TFilesFoldersDialog::addId), GetDlgItem(h, IDOK),
                                               GetDlgItem(h, IDCANCEL), box.list->HWindow}));
        return IDCANCEL;
    });
    EXPECT_EQ(reached.size(), 7u);
}

TEST_F(YourFilesTest, TheStatusLineSaysWhenNoFoldersAreSetAndNamesAFolderThatCannotBeRead) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        std::size_t rows;
        std::string status;
    };
    // Only a name: the folder is never created.
    const std::string gone = (root / "gone").string();
    const std::vector<Case> cases = {
        {"none set", {}, 0, "No folders of your files are set: Catalogs, Your files folders..."},
        {"one not there", {mine.string(), gone}, 7, "7 files; could not read " + gone},
        {"only one not there", {gone}, 0, "No files in your folders; could not read " + gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored before start(), so that the program finds the folders when it comes up.
        ASSERT_TRUE(yourfiles::FolderList::save(c.folders));
        start();
        ASSERT_TRUE(seams::chooseMenuItem(frameWindow, CM_YOURFILES));
        seams::runPending();
        TYourFilesWnd* files = frame->yourFilesWindow();
        ASSERT_NE(files, nullptr);
        settle();
        EXPECT_EQ(files->list->GetCount(), int(c.rows));
        EXPECT_EQ(files->statusText(), c.status);
        stop();
    }
    // A folder that cannot be read is told of in the status line only; in none of the cases may a
    // message box appear.
    EXPECT_TRUE(seams::boxesShown().empty());
}

}  // namespace
