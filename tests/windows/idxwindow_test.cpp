// The catalog index window: the directory scan, its messages, and the way a
// chosen title reaches one catalog window.
#include "WindowsHarness.h"

namespace {

using harness::catalogText;
using harness::entry;
namespace fs = std::filesystem;

// The tests write catalog files into cats, call start() and read back what the index window made
// of them: its list lines, its catalogs, the message boxes and the dialogs. The first scan is over
// when start() returns, so files for it must be written before; later changes show only after
// WM_RESCAN. Posted messages take effect in seams::runPending(), so nothing may be checked between
// the two. frame->catalogRequests counts the requests that got as far as the frame, and
// live<TCatalogWnd>() gives the windows that exist, which tells a repeated request from a repeated
// window.
class IdxWindowTest : public harness::WindowsTest {
protected:
    // Walks the list with the list's own cursor and leaves it past the end, so a caller must move
    // it before using item() again.
    std::vector<std::string> catalogTitles() {
        std::vector<std::string> out;
        OwnList<TCatalog>& list = index().catalogs;
        for (list.tofirst(); !list.offright(); list.toright()) out.emplace_back(list.item()->title());
        return out;
    }
    // The full path, for comparing with texts that hold the folder as well as the name.
    std::string path(const std::string& name) { return (cats / name).string(); }
};

// The extension counts in any case, while .HIDDEN.CAT and notes.txt stay out although their text
// is a valid catalog. The list sorts without regard to case: by bytes, "alpha games" would come
// last.
TEST_F(IdxWindowTest, ListsTheValidCatalogsSortedWhateverTheScanOrder) {
    write("b.cat", catalogText("Zeta tools", {entry("z")}));
    write("A.CAT", catalogText("alpha games", {entry("a")}));
    write("C.Cat", catalogText("Beta", {entry("b")}));
    write(".HIDDEN.CAT", catalogText("Hidden", {entry("h")}));
    write("notes.txt", catalogText("Not a catalog", {entry("n")}));
    start();

    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"alpha games", "Beta", "Zeta tools"}));
    // Names come in byte order (A.CAT, C.Cat, b.cat); each insert goes in front.
    EXPECT_EQ(catalogTitles(), (std::vector<std::string>{"Zeta tools", "Beta", "alpha games"}));
    // catalogTitles() has run the cursor off the end. The front item is the one inserted last,
    // b.cat.
    index().catalogs.tofirst();
    EXPECT_EQ(std::string(index().catalogs.item()->fileName()), path("b.cat"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(IdxWindowTest, DuplicateTitlesBothOpenTheCatalogFoundLast) {
    write("ONE.CAT", catalogText("Same", {entry("From one")}));
    write("TWO.CAT", catalogText("Same", {entry("From two")}));
    start();
    ASSERT_EQ(lines(*index().list), (std::vector<std::string>{"Same", "Same"}));

    // Both lines read "Same", so the title alone cannot tell them apart. The search meets TWO.CAT
    // first, because it was inserted in front of ONE.CAT.
    seams::doubleClickLine(index().list->HWindow, 0);
    seams::runPending();
    ASSERT_EQ(live<TCatalogWnd>().size(), 1u);
    TCatalogWnd* shown = live<TCatalogWnd>().front();
    EXPECT_EQ(lines(*shown->list), (std::vector<std::string>{" From two\n"}));

    seams::doubleClickLine(index().list->HWindow, 1);
    seams::runPending();
    EXPECT_EQ(live<TCatalogWnd>().size(), 1u);
    EXPECT_EQ(frame->catalogRequests, 1);
}

TEST_F(IdxWindowTest, FilesWithoutAHeaderAreReportedByFullPathAndTheScanGoesOn) {
    write("A.CAT", catalogText("First", {entry("a")}));
    // The header word must be in capitals; "Lib" does not count.
    write("B.CAT", "Captured listing\r\nLib 3  \"small letters\"\r\n[1,2]\r\n");
    // No line end follows this header. WORDS.CAT, in a later test, also ends with its header, but
    // with CR LF after it, and is accepted.
    write("C.CAT", "Captured listing\r\nLIB 5  \"Header is the last line\"");
    write("D.CAT", "");
    write("E.CAT", catalogText("Last", {entry("e")}));
    start();

    ASSERT_EQ(dialogs.size(), 3u);
    const char* invalid[] = {"B.CAT", "C.CAT", "D.CAT"};
    for (int i = 0; i < 3; ++i) {
        // One dialog for each bad file, in the order of the scan; E.CAT after them is still
        // listed.
        EXPECT_EQ(dialogs[i].caption, "Collecting catalogs");
        EXPECT_EQ(dialogs[i].text, path(invalid[i]) + ", does not have a valid layout");
    }
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(index().catalogs.count(), 2);
    EXPECT_TRUE(boxes().empty());
}

// The file is removed while the scan's message dialog about the file before
// it is up: it was enumerated, and then it cannot be opened.
TEST_F(IdxWindowTest, AFileThatCannotBeOpenedStopsTheScanAndKeepsTheEarlierCatalogs) {
    write("A.CAT", catalogText("Kept", {entry("a")}));
    // This file is here for its dialog, which gives the test a moment in the middle of the scan.
    write("B.CAT", "no header here\r\n");
    write("C.CAT", catalogText("Removed", {entry("c")}));
    write("D.CAT", catalogText("Never examined", {entry("d")}));
    onDialog = [this](TWindowsObject&) { fs::remove(cats / "C.CAT"); };
    start();

    ASSERT_EQ(boxes().size(), 1u);
    // The box gives the bare file name, unlike the layout dialog, which gives the full path.
    EXPECT_EQ(boxes()[0].text, "Problems opening file: C.CAT");
    EXPECT_EQ(boxes()[0].caption, "Collecting available catalogs");
    EXPECT_EQ(boxes()[0].style, UINT(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(boxes()[0].owner, index().HWindow);
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(catalogTitles(), (std::vector<std::string>{"Kept"}));
}

// Listed as a regular file, then replaced by a folder before it is read: the
// open file is what counts, and a folder (which opens, but reads as nothing)
// cannot be opened as a catalog.
TEST_F(IdxWindowTest, AFileReplacedByAFolderAfterTheListingCannotBeOpened) {
    write("A.CAT", catalogText("Kept", {entry("a")}));
    write("B.CAT", "no header here\r\n");
    write("C.CAT", catalogText("Replaced", {entry("c")}));
    onDialog = [this](TWindowsObject&) {
        // The file has to go first, since a folder cannot be created under a name that a file
        // still holds.
        fs::remove(cats / "C.CAT");
        fs::create_directory(cats / "C.CAT");
    };
    start();

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Problems opening file: C.CAT");
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Kept"}));
}

// Without a quote the title is the words after the number, and with no words the file name. A
// quote with nothing after it gives an empty title, which sorts to the top of the list.
TEST_F(IdxWindowTest, AHeaderWithoutAQuoteIsListedByItsWordsOrItsFileName) {
    write("WORDS.CAT", "LIB 12  Games corner\r\n");
    write("BARE.CAT", "LIB 12\r\n");
    write("SHORT.CAT", "LIB 12 \"\r\n");   // a quote, but no title after it
    start();
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"", "BARE.CAT", "Games corner"}));
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(IdxWindowTest, WithoutASettingTheScanSaysSoAndChangesNothing) {
    write("A.CAT", catalogText("Alpha", {entry("a")}));
    start();
    TCatalogWnd* open = openCatalog("Alpha");
    ASSERT_NE(open, nullptr);
    const HWND openWindow = open->HWindow;

    // The casts give both values one type; a list of "" and nullptr would not compile here.
    for (const char* setting : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        if (setting) useCatalogFolder(setting);
        else fs::remove(config / "morlevix.ini");
        // Each pass expects exactly one box, so the box of the pass before must not be counted
        // again.
        seams::clearBoxesShown();
        PostMessage(index().HWindow, WM_RESCAN);
        seams::runPending();

        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, "No catalog directory is defined yet");
        EXPECT_EQ(boxes()[0].caption, "Collecting catalogs");
        EXPECT_EQ(boxes()[0].style, UINT(MB_ICONINFORMATION | MB_OK));
        EXPECT_EQ(boxes()[0].owner, index().HWindow);
        EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Alpha"}));
        EXPECT_EQ(index().catalogs.count(), 1);
        // The scan gives up before it clears anything, so even the open catalog window survives.
        EXPECT_TRUE(IsWindow(openWindow));
    }
}

TEST_F(IdxWindowTest, WithoutASettingsFileTheFirstScanSaysSo) {
    fs::remove(config / "morlevix.ini");
    start();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "No catalog directory is defined yet");
    EXPECT_EQ(index().list->GetCount(), 0);
}

TEST_F(IdxWindowTest, ARescanDestroysTheOpenWindowsAndListsAfresh) {
    write("A.CAT", catalogText("Alpha", {entry("Item")}));
    start();
    TCatalogWnd* open = openCatalog("Alpha");
    ASSERT_NE(open, nullptr);
    choose(*open->list, " Item\n");
    ASSERT_EQ(live<TDetailWnd>().size(), 1u);
    // The handles are noted now because the rescan destroys these windows; a handle can still be
    // asked about afterwards, the window object cannot.
    const HWND catalogHandle = open->HWindow;
    const HWND detailHandle = live<TDetailWnd>().front()->HWindow;

    write("B.CAT", catalogText("Beta", {entry("b")}));
    PostMessage(index().HWindow, WM_RESCAN);
    seams::runPending();

    EXPECT_FALSE(IsWindow(catalogHandle));
    EXPECT_FALSE(IsWindow(detailHandle));
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Alpha", "Beta"}));
    TCatalogWnd* again = openCatalog("Alpha");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(lines(*again->list), (std::vector<std::string>{" Item\n"}));
}

TEST_F(IdxWindowTest, DoubleClickAndEnterOnAnOpenCatalogRestoreItsWindow) {
    write("A.CAT", catalogText("Alpha", {entry("a")}));
    start();
    TCatalogWnd* open = openCatalog("Alpha");
    ASSERT_NE(open, nullptr);

    // Minimized again before the second way of asking, so that each has to restore the window by
    // itself.
    ShowWindow(open->HWindow, SW_MINIMIZE);
    enter(*index().list, "Alpha");
    EXPECT_FALSE(IsIconic(open->HWindow));

    ShowWindow(open->HWindow, SW_MINIMIZE);
    choose(*index().list, "Alpha");
    EXPECT_FALSE(IsIconic(open->HWindow));

    EXPECT_EQ(live<TCatalogWnd>().size(), 1u);
    EXPECT_EQ(frame->catalogRequests, 1);
}

TEST_F(IdxWindowTest, QuickRepeatedRequestsMakeOneWindowPerCatalog) {
    write("A.CAT", catalogText("Alpha", {entry("a")}));
    write("B.CAT", catalogText("Beta", {entry("b")}));
    start();

    enter(*index().list, "Alpha", 3);
    EXPECT_EQ(frame->catalogRequests, 1);

    // A double click and Enter before anything was served.
    const int line = lineOf(*index().list, "Beta");
    seams::doubleClickLine(index().list->HWindow, line);
    seams::pressKey(index().list->HWindow, VK_RETURN);
    seams::runPending();
    // One request for Alpha and one for Beta, however often each was asked for.
    EXPECT_EQ(frame->catalogRequests, 2);

    ASSERT_EQ(live<TCatalogWnd>().size(), 2u);
    EXPECT_NE(catalogWindow("Alpha"), nullptr);
    EXPECT_NE(catalogWindow("Beta"), nullptr);
}

TEST_F(IdxWindowTest, ARequestWithNothingSelectedOrNoMatchingTitleDoesNothing) {
    write("A.CAT", catalogText("Alpha", {entry("a")}));
    start();
    // Only the focus is set, no line is selected, so Enter arrives with nothing to open.
    SetFocus(index().list->HWindow);
    seams::pressKey(index().list->HWindow, VK_RETURN);
    seams::runPending();

    index().list->AddString("Ghost");   // a line that names no catalog
    enter(*index().list, "Ghost");

    EXPECT_EQ(frame->catalogRequests, 0);
    EXPECT_TRUE(live<TCatalogWnd>().empty());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(IdxWindowTest, ARescanWhileARequestIsOnItsWayLeavesNoWindow) {
    write("A.CAT", catalogText("Alpha", {entry("a")}));
    start();
    index().list->SetSelIndex(0);
    PostMessage(index().HWindow, WM_OPENCATALOG);
    // Serves one message at a time and stops as soon as the request is noted but its window not
    // yet made. If the queue runs dry first, the loop ends and the assertion below reports it.
    while (!TCatalogWnd::requested && serveOne()) {
    }
    ASSERT_NE(TCatalogWnd::requested, nullptr);

    // Sent, not posted: a posted rescan would wait behind the messages already queued, and the
    // window could be made first.
    SendMessage(index().HWindow, WM_RESCAN);   // the old catalogs go at once
    seams::runPending();

    // The request had already reached the frame, so it is counted although no window came of it.
    EXPECT_EQ(frame->catalogRequests, 1);
    EXPECT_TRUE(live<TCatalogWnd>().empty());
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Alpha"}));
    // The catalog can be opened again.
    EXPECT_NE(openCatalog("Alpha"), nullptr);
}

TEST_F(IdxWindowTest, CloseOnlyMinimizesAndALaterRescanStillReachesIt) {
    write("A.CAT", catalogText("Alpha", {entry("a")}));
    start();
    PostMessage(index().HWindow, WM_CLOSE);
    seams::runPending();
    // The window must outlive WM_CLOSE, because the rescan below is posted to the same handle.
    ASSERT_TRUE(IsWindow(index().HWindow));
    EXPECT_TRUE(IsIconic(index().HWindow));
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Alpha"}));

    write("B.CAT", catalogText("Beta", {entry("b")}));
    PostMessage(index().HWindow, WM_RESCAN);
    seams::runPending();
    EXPECT_EQ(lines(*index().list), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST_F(IdxWindowTest, TheListKeepsItsMarginsWhenTheWindowIsResized) {
    start();
    // The second size is narrower but taller than the first, so both directions are tried.
    for (auto [w, h] : {std::pair{400, 300}, std::pair{250, 520}}) {
        MoveWindow(index().HWindow, 0, 0, w, h, true);
        seams::runPending();
        RECT client, list;
        GetClientRect(index().HWindow, &client);
        GetWindowRect(index().list->HWindow, &list);
        // The sizes above include the window's border, so the margins are measured from the client
        // area: 20 pixels in width and 10 in height. A client area starts at 0, so its right and
        // bottom are its width and height.
        EXPECT_EQ(list.right - list.left, client.right - 20) << w << "x" << h;
        EXPECT_EQ(list.bottom - list.top, client.bottom - 10) << w << "x" << h;
    }
}

}  // namespace
