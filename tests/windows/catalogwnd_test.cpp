// The catalog window: the build under the progress box, the entry list, the
// way a chosen entry reaches one detail window, and the detail windows'
// life with their catalog window.
#include "WindowsHarness.h"
#include "windows/ListFont.h"

namespace {

using harness::catalogText;
using harness::entry;
namespace fs = std::filesystem;

// The list line of an entry: the title as the file gives it, from the blank
// after the colon to the line end.
std::string line(const std::string& title) { return " " + title + "\n"; }

class CatalogWndTest : public harness::WindowsTest {};

// Covers the whole way from the index list through the frame to the detail windows. Two different
// entries are chosen, one by each input, so two windows and two frame requests must result.
TEST_F(CatalogWndTest, TheRoadFromATitleToAnEntryByDoubleClickAndByEnter) {
    write("UTIL.CAT", catalogText("Utilities", {entry("Zip fixer", {"Repairs archives."}),
                                                entry("archive tool"), entry("Mouse driver")}));
    start();
    choose(*index().list, "Utilities");
    TCatalogWnd* shown = catalogWindow("Utilities");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindowEnabled(shown->HWindow));
    EXPECT_TRUE(IsWindowEnabled(shown->list->HWindow));
    EXPECT_EQ(shown->catalog->window(), shown->HWindow);
    // The file has Zip, archive, Mouse in that order, and the list sorts them without regard to
    // letter case. Plain byte order would give Mouse, Zip, archive, since 'a' comes after the
    // capitals.
    EXPECT_EQ(lines(*shown->list),
              (std::vector<std::string>{line("archive tool"), line("Mouse driver"), line("Zip fixer")}));

    choose(*shown->list, line("Zip fixer"));
    TDetailWnd* byClick = detailWindow(line("Zip fixer"));
    ASSERT_NE(byClick, nullptr);
    // The description keeps the indent it has in the file, and the line end after its last line
    // yields one more, empty list line.
    EXPECT_EQ(lines(*byClick->list), (std::vector<std::string>{"    Repairs archives.", ""}));
    // The link must hold in both directions: the window knows its entry, and the entry knows the
    // window's handle. A second choice of the same entry relies on the latter to find the open
    // window.
    EXPECT_EQ(byClick->entry->detailWindow(), byClick->HWindow);

    enter(*shown->list, line("Mouse driver"));
    TDetailWnd* byEnter = detailWindow(line("Mouse driver"));
    ASSERT_NE(byEnter, nullptr);
    EXPECT_EQ(live<TDetailWnd>().size(), 2u);
    EXPECT_EQ(frame->entryRequests, 2);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CatalogWndTest, TheProgressBoxShowsTheLastCountAndRepaintsSparingly) {
    std::vector<harness::EntryText> many;
    for (int i = 0; i < 50; ++i) many.push_back(entry("Entry " + std::to_string(i)));
    write("MANY.CAT", catalogText("Many", many));
    // With a frozen clock the interval between repaints cannot run out, so the number of repaints
    // below is exact however slow the machine is.
    seams::useTestClock(5000);   // the clock stands still during the build
    start();
    // The line is selected and the request posted by hand because choose() serves the queue to its
    // end, and by then the progress box has gone. serveUntilFilled() stops while the box is still
    // up.
    index().list->SetSelIndex(0);
    PostMessage(index().HWindow, WM_OPENCATALOG);

    TCatalogWnd* shown = serveUntilFilled("Many");
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->list->GetCount(), 50);
    const HWND box = shown->progress().box();
    ASSERT_TRUE(IsWindow(box));
    char count[16] = {};
    GetDlgItemText(box, 8019, count, sizeof count);
    // With 50 entries the last text is 49, one less than the number of list lines. It is there
    // only because the end of the build flushes it: the frozen clock holds back the repaints
    // between the first and the last.
    EXPECT_STREQ(count, "49");
    EXPECT_EQ(shown->progress().repaints(), 2);   // the first count, and the last
    // Texts longer than a count are shown whole too, and a short one after them.
    ProgressBox writer;
    // A second writer on the same dialog tests the text path apart from the build. With the
    // terminating NUL, 31 characters take 32 bytes and 32 take 33, and the final "7" shows that
    // nothing of the 200 characters before it is left behind.
    writer.attach(box);
    const std::string texts[] = {std::string(31, 'x'), std::string(32, 'y'), std::string(200, 'z'), "7"};
    for (const std::string& text : texts) {
        writer.setItemText(8019, text.c_str());
        writer.flush();
        char shownText[256] = {};
        GetDlgItemText(box, 8019, shownText, sizeof shownText);
        EXPECT_EQ(shownText, text);
    }

    // The message that ends the build is still queued. Serving it destroys the box and leaves the
    // catalog window enabled, which is why the box handle was taken beforehand.
    seams::runPending();
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(shown->HWindow));
}

// No dialog is attached here, so the test is about the counting of repaints alone, on a clock that
// moves only when a step advances it.
TEST_F(CatalogWndTest, ProgressRepaintsAtMostEverySixteenMilliseconds) {
    seams::useTestClock(1000);
    ProgressBox progress;
    enum Action { WriteAndRepaint, Flush };
    // The advance is applied before the action, and repaints is the running total after it, not
    // the number added by the step.
    struct Step { DWORD advance; Action action; int repaints; };
    // On the clock the steps fall at 1000, 1010, 1016, 1016, 1016, 1016 and 1116. The one at 1010
    // is refused and the one at 1016 accepted, so a gap of exactly 16 ms is enough. A flush
    // ignores the gap but needs something unshown.
    const Step steps[] = {
        {0, WriteAndRepaint, 1},    // the first repaint comes at once
        {10, WriteAndRepaint, 1},   // too soon
        {6, WriteAndRepaint, 2},    // 16 ms after the first
        {0, WriteAndRepaint, 2},    // too soon: this count is not shown yet
        {0, Flush, 3},              // the flush shows it
        {0, Flush, 3},              // nothing written since
        {100, WriteAndRepaint, 4},
    };
    int step = 0;
    for (const Step& s : steps) {
        seams::advanceTestClock(s.advance);
        if (s.action == WriteAndRepaint) {
            // The text is the same each time, so a write has to count as unshown even when it
            // changes nothing. Otherwise the first flush would leave the total at 2 instead of 3.
            progress.setItemText(8019, "n");
            progress.repaintNow();
        } else {
            progress.flush();
        }
        EXPECT_EQ(progress.repaints(), s.repaints) << "step " << step;
        ++step;
    }
}

// An entry is looked up by the text of its list line, so lines with equal text cannot be told
// apart and both lead to the later entry.
TEST_F(CatalogWndTest, EntriesWithTheSameTitleAllOpenTheOneLastInTheFile) {
    write("DUP.CAT", catalogText("Dup", {entry("Same", {"first"}), entry("Same", {"second"})}));
    start();
    TCatalogWnd* shown = openCatalog("Dup");
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(lines(*shown->list), (std::vector<std::string>{line("Same"), line("Same")}));

    // Lines are clicked by index here, since a choice by text could not say which of the two equal
    // lines is meant.
    seams::doubleClickLine(shown->list->HWindow, 1);
    seams::runPending();
    ASSERT_EQ(live<TDetailWnd>().size(), 1u);
    EXPECT_EQ(lines(*live<TDetailWnd>().front()->list), (std::vector<std::string>{"    second", ""}));

    // The other line leads to the same entry, whose window is already open. That window is brought
    // back, and the frame gets no second request.
    seams::doubleClickLine(shown->list->HWindow, 0);
    seams::runPending();
    EXPECT_EQ(live<TDetailWnd>().size(), 1u);
    EXPECT_EQ(frame->entryRequests, 1);
}

TEST_F(CatalogWndTest, ChoosingAnEntryWithAnOpenWindowRestoresAndFocusesIt) {
    write("A.CAT", catalogText("Alpha", {entry("One"), entry("Two")}));
    start();
    TCatalogWnd* shown = openCatalog("Alpha");
    ASSERT_NE(shown, nullptr);
    choose(*shown->list, line("One"));
    TDetailWnd* detail = detailWindow(line("One"));
    ASSERT_NE(detail, nullptr);

    // Minimized first, so that the checks below can tell a window that was restored from one that
    // was merely left open. The request count staying at 1 shows that the frame was not asked
    // again.
    ShowWindow(detail->HWindow, SW_MINIMIZE);
    enter(*shown->list, line("One"));
    EXPECT_FALSE(IsIconic(detail->HWindow));
    EXPECT_EQ(live<TDetailWnd>().size(), 1u);
    EXPECT_EQ(frame->entryRequests, 1);
    // The focus is in the detail window (on itself or one of its controls).
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == detail->HWindow || focus == detail->list->HWindow ||
                (detail->panel && focus == detail->panel->HWindow))
        << focus;
}

TEST_F(CatalogWndTest, MinimizingHidesItsDetailWindowsAndNotThoseOfOtherCatalogs) {
    write("A.CAT", catalogText("Alpha", {entry("a1"), entry("a2")}));
    write("B.CAT", catalogText("Beta", {entry("b1")}));
    start();
    TCatalogWnd* alpha = openCatalog("Alpha");
    ASSERT_NE(alpha, nullptr);
    choose(*alpha->list, line("a1"));
    choose(*alpha->list, line("a2"));
    TCatalogWnd* beta = openCatalog("Beta");
    ASSERT_NE(beta, nullptr);
    choose(*beta->list, line("b1"));
    // Beta's detail window is the control: it has to stay visible through each step taken on
    // Alpha.
    const HWND a1 = detailWindow(line("a1"))->HWindow;
    const HWND a2 = detailWindow(line("a2"))->HWindow;
    const HWND b1 = detailWindow(line("b1"))->HWindow;

    struct Case { int show; bool alphaDetailsVisible; };
    // The second minimize is there so that maximizing also starts from hidden detail windows. Both
    // ways out of the minimized state must bring them back, not just a plain restore.
    for (Case c : {Case{SW_MINIMIZE, false}, Case{SW_RESTORE, true}, Case{SW_MINIMIZE, false},
                   Case{SW_SHOWMAXIMIZED, true}}) {
        ShowWindow(alpha->HWindow, c.show);
        seams::runPending();
        EXPECT_EQ(IsWindowVisible(a1), c.alphaDetailsVisible) << c.show;
        EXPECT_EQ(IsWindowVisible(a2), c.alphaDetailsVisible) << c.show;
        EXPECT_TRUE(IsWindowVisible(b1)) << c.show;
    }
}

TEST_F(CatalogWndTest, ClosingClosesItsDetailWindowsAndReopeningReadsTheFileAfresh) {
    write("A.CAT", catalogText("Alpha", {entry("Old")}));
    start();
    TCatalogWnd* shown = openCatalog("Alpha");
    ASSERT_NE(shown, nullptr);
    // Taken before the close because the window object goes with its window, while the catalog
    // belongs to the index and is still examined afterwards.
    TCatalog* catalog = shown->catalog;
    choose(*shown->list, line("Old"));
    const HWND catalogHandle = shown->HWindow;
    const HWND detailHandle = detailWindow(line("Old"))->HWindow;

    PostMessage(catalogHandle, WM_CLOSE);
    seams::runPending();
    EXPECT_FALSE(IsWindow(catalogHandle));
    EXPECT_FALSE(IsWindow(detailHandle));
    // Closing must clear the link and drop the entries. A handle left behind would make the next
    // choice look for a window that no longer exists.
    EXPECT_EQ(catalog->window(), HWND(0));
    EXPECT_EQ(catalog->entries().count(), 0);

    // The catalog title stays Alpha because the directory is not scanned again and the index line
    // must still match. The new entry titles prove that the file itself was read again.
    write("A.CAT", catalogText("Alpha", {entry("New"), entry("Newer")}));
    TCatalogWnd* again = openCatalog("Alpha");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->HWindow, catalogHandle);
    EXPECT_EQ(lines(*again->list), (std::vector<std::string>{line("New"), line("Newer")}));
}

TEST_F(CatalogWndTest, ACatalogDeletedAfterTheScanFailsToOpenAndCanBeTriedAgain) {
    const std::string text = catalogText("Gone", {entry("x")});
    write("GONE.CAT", text);
    start();
    fs::remove(cats / "GONE.CAT");
    TCatalogWnd* shown = openCatalog("Gone");
    // A failed open replaces the caption with an error text, so a search by the catalog's title
    // may find nothing and the window is then looked up by that text.
    if (!shown) shown = catalogWindow("Error opening the catalog");
    ASSERT_NE(shown, nullptr);

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Open failure on selected catalog");
    EXPECT_EQ(boxes()[0].caption, "Open catalog file");
    EXPECT_EQ(boxes()[0].style, UINT(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(boxes()[0].owner, shown->HWindow);
    EXPECT_EQ(captionOf(shown->HWindow), "Error opening the catalog");
    EXPECT_EQ(shown->list->GetCount(), 0);
    // The empty list is disabled, but the window has to be enabled again, or the user could not
    // close it and try once more.
    EXPECT_FALSE(IsWindowEnabled(shown->list->HWindow));
    EXPECT_TRUE(IsWindowEnabled(shown->HWindow));

    // While it is open, choosing the catalog brings the same window back.
    ShowWindow(shown->HWindow, SW_MINIMIZE);
    choose(*index().list, "Gone");
    EXPECT_FALSE(IsIconic(shown->HWindow));
    EXPECT_EQ(frame->catalogRequests, 1);

    PostMessage(shown->HWindow, WM_CLOSE);
    seams::runPending();
    // The file returns only after the failed window has closed. The open that follows must
    // succeed, so the failure may not be remembered in the catalog.
    write("GONE.CAT", text);
    TCatalogWnd* again = openCatalog("Gone");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(lines(*again->list), (std::vector<std::string>{line("x")}));
}

TEST_F(CatalogWndTest, ACatalogWithoutEntriesShowsBothMessages) {
    // The header line is enough for the scan to list the catalog. That it has no entry comes out
    // only when the window builds its index, hence a failure on opening and not a scan report.
    write("EMPTY.CAT", "Captured listing\r\nLIB 9  \"Nothing here\"\r\n\r\n");
    start();
    choose(*index().list, "Nothing here");
    // The order matters: first the specific cause from the build, then the general message that a
    // missing file also gives.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "Problems finding first library entry");
    EXPECT_EQ(boxes()[0].caption, "<TCatalog> Building index");
    EXPECT_EQ(boxes()[1].text, "Open failure on selected catalog");
    TCatalogWnd* shown = catalogWindow("Error opening the catalog");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->list->GetCount(), 0);
}

TEST_F(CatalogWndTest, WithoutItsProgressBoxTheWindowStaysEmptyAndIsTheOneBroughtBack) {
    write("A.CAT", catalogText("Alpha", {entry("One")}));
    start();
    index().list->SetSelIndex(0);
    PostMessage(index().HWindow, WM_OPENCATALOG);
    // Messages are served one at a time, just until the window object exists, so that its build
    // request has not been handled yet.
    while (live<TCatalogWnd>().empty() && serveOne()) {
    }
    ASSERT_EQ(live<TCatalogWnd>().size(), 1u);
    TCatalogWnd* shown = live<TCatalogWnd>().front();
    // Armed only now: set any earlier, the failure would hit the catalog window itself instead of
    // the box.
    seams::failCreations(1);   // the progress box, made when the build request comes
    seams::runPending();

    ASSERT_TRUE(IsWindow(shown->HWindow));
    EXPECT_EQ(captionOf(shown->HWindow), "Alpha");
    EXPECT_EQ(shown->list->GetCount(), 0);
    // The catalog has no link to this window, yet the choice below must still find it, so bringing
    // a window back cannot depend on that link alone.
    EXPECT_EQ(shown->catalog->window(), HWND(0));   // the catalog was never opened

    ShowWindow(shown->HWindow, SW_MINIMIZE);
    choose(*index().list, "Alpha");
    EXPECT_EQ(live<TCatalogWnd>().size(), 1u);
    EXPECT_EQ(frame->catalogRequests, 1);
    EXPECT_FALSE(IsIconic(shown->HWindow));
}

TEST_F(CatalogWndTest, QuickRepeatedRequestsMakeOneDetailWindow) {
    write("A.CAT", catalogText("Alpha", {entry("One"), entry("Two")}));
    start();
    TCatalogWnd* shown = openCatalog("Alpha");
    ASSERT_NE(shown, nullptr);

    enter(*shown->list, line("One"), 3);
    EXPECT_EQ(frame->entryRequests, 1);

    // A double click and Enter on the same line both come before the queue is run. Together they
    // may add one request, taking the count from 1 to 2, not to 3.
    seams::doubleClickLine(shown->list->HWindow, lineOf(*shown->list, line("Two")));
    seams::pressKey(shown->list->HWindow, VK_RETURN);
    seams::runPending();
    EXPECT_EQ(frame->entryRequests, 2);
    EXPECT_EQ(live<TDetailWnd>().size(), 2u);
}

TEST_F(CatalogWndTest, ClosingWhileAnEntryRequestIsOnItsWayOpensNothing) {
    write("A.CAT", catalogText("Alpha", {entry("One")}));
    start();
    TCatalogWnd* shown = openCatalog("Alpha");
    ASSERT_NE(shown, nullptr);
    shown->list->SetSelIndex(0);
    PostMessage(shown->HWindow, WM_OPENENTRY);
    // Stops at the point where the entry has been handed over but its detail window is not yet
    // made. The loop also ends on an empty queue, which the assertion after it catches.
    while (!TDetailWnd::requested && serveOne()) {
    }
    ASSERT_NE(TDetailWnd::requested, nullptr);

    // Sent rather than posted, so the close overtakes the request still waiting in the queue. The
    // frame still receives and counts that request, but the entry it was for has gone and no
    // window may come of it.
    SendMessage(shown->HWindow, WM_CLOSE);   // its entries go at once
    seams::runPending();
    EXPECT_EQ(frame->entryRequests, 1);
    EXPECT_TRUE(live<TDetailWnd>().empty());
    EXPECT_TRUE(live<TCatalogWnd>().empty());
}

TEST_F(CatalogWndTest, AFontStaysAliveWhileAListUsesIt) {
    write("A.CAT", catalogText("Alpha", {entry("a")}));
    write("B.CAT", catalogText("Beta", {entry("b")}));
    start();
    // Compares how two fonts look, not their handles, because each catalog window has its own
    // handle for the same face.
    const auto same = [](const seams::FontView& a, const seams::FontView& b) {
        return a.family == b.family && a.pixelHeight == b.pixelHeight && a.bold == b.bold &&
               a.fixedPitch == b.fixedPitch;
    };
    TCatalogWnd* alpha = openCatalog("Alpha");
    ASSERT_NE(alpha, nullptr);
    const HFONT first = alpha->font();
    ASSERT_NE(first, HFONT(0));
    // Catalog data stands in columns: a bold face of fixed pitch, 14 pixels high.
    const seams::FontView shown = seams::fontOf(alpha->list->HWindow);
    EXPECT_TRUE(shown.fixedPitch) << shown.family;
    EXPECT_TRUE(shown.bold) << shown.family;
    EXPECT_EQ(shown.pixelHeight, 14);

    TCatalogWnd* beta = openCatalog("Beta");
    ASSERT_NE(beta, nullptr);
    const HFONT second = beta->font();
    EXPECT_NE(second, first);
    EXPECT_EQ(ListFont::uses(first), 1);   // a font of its own for Beta; Alpha's list still shows its one
    EXPECT_TRUE(same(seams::fontOf(alpha->list->HWindow), shown));
    EXPECT_TRUE(same(seams::fontOf(beta->list->HWindow), shown));

    PostMessage(alpha->HWindow, WM_CLOSE);
    seams::runPending();
    // Alpha's font has lost its last user and must be deleted, while Beta's keeps its one use and
    // its list looks as before.
    EXPECT_EQ(ListFont::uses(first), 0);
    EXPECT_FALSE(seams::fontHandleValid(first));
    EXPECT_EQ(ListFont::uses(second), 1);
    EXPECT_TRUE(seams::fontHandleValid(second));
    EXPECT_TRUE(same(seams::fontOf(beta->list->HWindow), shown));
}

}  // namespace
