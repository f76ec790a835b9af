// One request from the choice of a catalog to the display of its entries,
// through the program's own frame, splash and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/TMainFrame.h"
#include "app/TViewerApp.h"
#include "framework/testing/TestSeams.h"
#include "tests/common/CatalogText.h"
#include "tests/common/ProgramTest.h"
#include "windows/HandOver.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"
#include "windows/TIdxWindow.h"

namespace {

// The entry for the disk doctor comes first here, but the catalog window is expected to list the
// cache tuner first, so the listed order is not the file's.
const std::string kCatalog = fixture::catalogText(
    "Disk Utilities",
    {{"72105,1234", "DOCTOR.ZIP", "Disk doctor", "DISK REPAIR", {"Finds lost clusters", "and mends them."}, "24576", "112"},
     {"70001,22", "CACHE.ZIP", "Cache tuner", "CACHE SPEED", {"Tunes the disk cache."}, "8192", "9", "05-Mar-93"}},
    "Online library listing, captured 14-Mar-93");

class RoadTest : public fixture::ProgramTest {
protected:
    void SetUp() override {
        fixture::ProgramTest::SetUp();
        // Written before the test makes its frame, so the index finds it when the program starts.
        writeFile(catalogsFolder() / "DISK.CAT", kCatalog);
        answerEverything();
    }

    // The first line equal to text in full, or -1. Blanks and line feeds count: the catalog
    // window's lines are found as " Cache tuner\n", not as "Cache tuner".
    static int lineOf(TListBox& list, const std::string& text) {
        for (int i = 0; i < list.GetCount(); ++i) {
            char buffer[300] = {};
            list.GetString(i, buffer, sizeof buffer);
            if (text == buffer) return i;
        }
        return -1;
    }
    static std::string caption(HWND window) {
        char buffer[300] = {};
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }
};

// No message loop runs here. After each step runPending() lets the queued messages through, and
// the checks look at the windows that result.
TEST_F(RoadTest, FromTheIndexToADetailWindowAndBackOut) {
    TViewerApp app("Quorvane catalog viewer", nullptr, nullptr, "", SW_SHOWNORMAL);
    auto* frame = new TMainFrame("Quorvane Catalog viewer");
    ASSERT_NE(app.MakeWindow(frame), nullptr);
    const HWND frameWindow = frame->HWindow;
    ShowWindow(frameWindow, SW_SHOWNORMAL);
    seams::runPending();   // the splash comes and goes
    ASSERT_TRUE(IsWindowEnabled(frameWindow));
    ASSERT_EQ(handover::frameWindow, frameWindow);

    TIdxWindow* index = frame->indexWindow();
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(lineOf(*index->list, "Disk Utilities"), 0);

    // Double click in the index.
    seams::doubleClickLine(index->list->HWindow, 0);
    seams::runPending();
    ASSERT_EQ(liveChildren<TCatalogWnd>(*frame).size(), 1u);
    TCatalogWnd* catalog = liveChildren<TCatalogWnd>(*frame).front();
    EXPECT_EQ(caption(catalog->HWindow), "Disk Utilities");
    ASSERT_EQ(catalog->list->GetCount(), 2);
    EXPECT_EQ(lineOf(*catalog->list, " Cache tuner\n"), 0);

    // Enter in the catalog window.
    catalog->list->SetSelIndex(lineOf(*catalog->list, " Disk doctor\n"));
    SetFocus(catalog->list->HWindow);
    seams::pressKey(catalog->list->HWindow, VK_RETURN);
    seams::runPending();
    ASSERT_EQ(liveChildren<TDetailWnd>(*frame).size(), 1u);
    TDetailWnd* detail = liveChildren<TDetailWnd>(*frame).front();
    EXPECT_EQ(caption(detail->HWindow), " Disk doctor\n");
    ASSERT_NE(detail->panel, nullptr);
    char text[64] = {};
    GetDlgItemText(detail->panel->HWindow, 8017, text, sizeof text);
    EXPECT_STREQ(text, "DOCTOR.ZIP");
    GetDlgItemText(detail->panel->HWindow, 8018, text, sizeof text);
    // The size is shown right-aligned: the five digits of 24576 come with two blanks before them.
    EXPECT_STREQ(text, "  24576");
    ASSERT_EQ(detail->list->GetCount(), 3);
    detail->list->GetString(1, text, sizeof text);
    EXPECT_STREQ(text, "    and mends them.");

    // Enter in the index again: the catalog's window comes back, no second one.
    ShowWindow(catalog->HWindow, SW_MINIMIZE);
    // The detail window belongs to its catalog's window and goes out of sight with it. That it is
    // visible again further down shows that the catalog's window was restored.
    EXPECT_FALSE(IsWindowVisible(detail->HWindow));
    index->list->SetSelIndex(0);
    SetFocus(index->list->HWindow);
    seams::pressKey(index->list->HWindow, VK_RETURN);
    seams::runPending();
    EXPECT_EQ(liveChildren<TCatalogWnd>(*frame).size(), 1u);
    EXPECT_FALSE(IsIconic(catalog->HWindow));
    EXPECT_TRUE(IsWindowVisible(detail->HWindow));

    // "Exit Program" closes everything, detail windows before their catalog's.
    const HWND catalogWindow = catalog->HWindow;
    // The handles are copied while the window objects still exist. After the exit the test asks
    // only about handles, because the objects may be gone along with their windows.
    const HWND detailWindow = detail->HWindow;
    // Built by hand, as the handler is called directly here instead of through the menu.
    TMessage exit;
    exit.Receiver = frameWindow;
    exit.Message = CM_FIRST + CM_EXIT;
    frame->CMExit(exit);
    seams::runPending();
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_FALSE(IsWindow(catalogWindow));
    EXPECT_FALSE(IsWindow(detailWindow));
}

}  // namespace
