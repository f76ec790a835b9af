// The Find window's road through the program's own frame: Ctrl+F from any
// window, typing, Down and Enter to the detail window of the right entry of
// two with the same title, and the index catching up after a rescan.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/TMainFrame.h"
#include "app/TViewerApp.h"
#include "tests/app/ViewerStart.h"
#include "framework/testing/ControlSeams.h"
#include "framework/testing/TestSeams.h"
#include "search/Concordance.h"
#include "tests/common/CatalogText.h"
#include "tests/common/ProgramTest.h"
#include "windows/HandOver.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"
#include "windows/TFindWnd.h"
#include "windows/TIdxWindow.h"

namespace {

namespace fs = std::filesystem;

fixture::EntryText disk(const std::string& owner, const std::string& file, const std::string& title,
                       const std::string& words) {
    return {owner, file, title, "DISK", {words}, "24576", "112"};
}

// Two entries titled "Disk doctor", told apart by their files and words.
const std::string kCatalog = fixture::catalogText(
    "Disk Utilities",
    {disk("72105,1234", "DOCTOR.ZIP", "Disk doctor", "Finds lost clusters."),
     disk("70001,22", "CACHE.ZIP", "Cache tuner", "Tunes the cache."),
     disk("70002,33", "DOCTOR2.ZIP", "Disk doctor", "Mends bent sectors.")},
    "Online library listing, captured 14-Mar-93");

class FindRoadTest : public fixture::ProgramTest {
protected:
    void SetUp() override {
        fixture::ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        cats = catalogsFolder();
        writeFile(cats / "DISK.CAT", kCatalog);
        answerEverything();
        apptest::startViewer(program, frame, frameWindow);
    }

    void TearDown() override {
        if (program) program->MainWindow = nullptr;
        if (IsWindow(frameWindow)) DestroyWindow(frameWindow);
        seams::runPending();
        program.reset();
        fixture::ProgramTest::TearDown();
    }

    // Ctrl+F pressed in that window; the index's pass is let finish.
    TFindWnd* ctrlF(HWND where) {
        SetFocus(where);
        seams::typeKey('F', FCONTROL);
        seams::runPending();
        TFindWnd* find = frame->findWindow();
        if (find) settle(find);
        return find;
    }

    void settle(TFindWnd* find) {
        frame->concordance()->waitForUpdate();
        SendMessage(find->HWindow, WM_TIMER, TFindWnd::pollTimer);
        seams::runPending();
    }

    std::vector<std::string> detailFiles() {
        std::vector<std::string> files;
        for (TDetailWnd* d : liveChildren<TDetailWnd>(*frame)) files.push_back(d->entry ? d->entry->filename() : "?");
        return files;
    }

    fs::path cats;
    std::unique_ptr<TViewerApp> program;
    TMainFrame* frame = nullptr;
    HWND frameWindow = 0;
};

TEST_F(FindRoadTest, CtrlFTypeDownEnterOpensTheRightEntryOfTwoWithTheSameTitle) {
    TIdxWindow* index = frame->indexWindow();
    TFindWnd* find = ctrlF(index->list->HWindow);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(GetFocus(), find->query->HWindow);
    EXPECT_EQ(frame->concordance()->databasePath().rfind((cache / "morlevix").string(), 0), 0u)
        << frame->concordance()->databasePath();

    seams::typeText(find->query->HWindow, "sectors");
    seams::runPending();
    ASSERT_EQ(find->results->GetCount(), 1);
    EXPECT_EQ(find->statusText(), "1 match in 1 catalog");
    seams::pressKey(find->query->HWindow, VK_DOWN);
    seams::pressKey(find->results->HWindow, VK_RETURN);
    seams::runPending();
    ASSERT_EQ(liveChildren<TCatalogWnd>(*frame).size(), 1u);
    EXPECT_EQ(detailFiles(), (std::vector<std::string>{"DOCTOR2.ZIP"}));
    TDetailWnd* detail = liveChildren<TDetailWnd>(*frame).front();
    ASSERT_NE(detail->panel, nullptr);
    char text[64] = {};
    GetDlgItemText(detail->panel->HWindow, 8014, text, sizeof text);
    EXPECT_STREQ(text, "[70002,33]");

    // Ctrl+F from the catalog window and from the detail window: the same
    // Find window comes back, the query ready to be typed over.
    TCatalogWnd* catalog = liveChildren<TCatalogWnd>(*frame).front();
    for (HWND where : {catalog->list->HWindow, detail->list->HWindow}) {
        EXPECT_EQ(ctrlF(where), find);
        EXPECT_EQ(liveChildren<TFindWnd>(*frame).size(), 1u);
        EXPECT_EQ(GetFocus(), find->query->HWindow);
    }
    seams::typeText(find->query->HWindow, "clusters");
    seams::runPending();
    EXPECT_EQ(find->query->GetText(), "clusters");   // the old text was selected
    ASSERT_EQ(find->results->GetCount(), 1);
    seams::doubleClickRow(find->results->HWindow, 0);
    seams::runPending();
    std::vector<std::string> files = detailFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"DOCTOR.ZIP", "DOCTOR2.ZIP"}));
    EXPECT_EQ(liveChildren<TCatalogWnd>(*frame).size(), 1u);
    EXPECT_TRUE(seams::boxesShown().empty());
}

TEST_F(FindRoadTest, TheMenuOpensItAndARescanBringsTheIndexUpToDate) {
    ASSERT_TRUE(seams::chooseMenuItem(frameWindow, CM_FINDALL));
    seams::runPending();
    TFindWnd* find = frame->findWindow();
    ASSERT_NE(find, nullptr);
    settle(find);
    seams::typeText(find->query->HWindow, "disk");
    seams::runPending();
    EXPECT_EQ(find->results->GetCount(), 3);

    // Another directory, as the catalogs-directory command leaves it.
    const fs::path other = folder("other");
    writeFile(other / "GAMES.CAT", fixture::catalogText("Games", {disk("1,2", "CHESS.ZIP", "Chess", "A disk game.")}));
    useCatalogFolder(other.string() + "/");
    PostMessage(frame->indexWindow()->HWindow, WM_RESCAN);
    seams::runPending();
    settle(find);
    const std::vector<std::vector<std::string>> rows = seams::shownRows(find->results->HWindow);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Chess");
    EXPECT_EQ(rows[0][2], "Games");
}

// The concordance catches up from the start and after a rescan without a
// Find window, so the first Ctrl+F answers at once, with no pass of its own.
TEST_F(FindRoadTest, TheConcordanceCatchesUpBeforeTheFirstFind) {
    search::Concordance* concordance = frame->concordance();
    ASSERT_NE(concordance, nullptr);
    concordance->waitForUpdate();
    EXPECT_EQ(concordance->catalogs(), 1);

    const fs::path other = folder("other");
    writeFile(other / "GAMES.CAT", fixture::catalogText("Games", {disk("1,2", "CHESS.ZIP", "Chess", "A disk game.")}));
    useCatalogFolder(other.string() + "/");
    PostMessage(frame->indexWindow()->HWindow, WM_RESCAN);
    seams::runPending();
    concordance->waitForUpdate();
    EXPECT_EQ(concordance->find("chess").total, 1);

    SetFocus(frame->indexWindow()->HWindow);
    seams::typeKey('F', FCONTROL);
    seams::runPending();
    TFindWnd* find = frame->findWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_FALSE(concordance->indexing());
    seams::typeText(find->query->HWindow, "chess");
    seams::runPending();
    EXPECT_EQ(find->results->GetCount(), 1);
    EXPECT_EQ(find->statusText(), "1 match in 1 catalog");
}

}  // namespace
