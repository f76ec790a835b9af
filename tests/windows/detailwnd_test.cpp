// The detail window: the field panel, the description lines, the sideways
// extent of the list, and the entry's link to its window.
#include "WindowsHarness.h"

namespace {

using harness::catalogText;
using harness::entry;
namespace fs = std::filesystem;

class DetailWndTest : public harness::WindowsTest {
protected:
    // Entries that live until the frame and its windows have gone.
    CatalogEntry& makeEntry(const char* title, const char* keywords, const char* filename,
                            const char* totalBytes, const char* count, const char* date,
                            const char* owner, const char* description) {
        entries.push_back(std::make_unique<CatalogEntry>(title, keywords, filename, totalBytes,
                                                         count, date, owner, description));
        return *entries.back();
    }
    CatalogEntry& makeEntry(const char* description) {
        return makeEntry("T", "K", "F", "1", "2", "D", "[o]", description);
    }
    std::vector<std::unique_ptr<CatalogEntry>> entries;

    // Opens a detail window on the entry through the frame, as a catalog window does.
    TDetailWnd* show(CatalogEntry& e) {
        handover::currentEntry = &e;
        PostMessage(frameWindow, WM_OPENENTRY);
        seams::runPending();
        for (TDetailWnd* w : live<TDetailWnd>())
            if (w->entry == &e) return w;
        return nullptr;
    }

    static std::string itemText(HWND dialog, int id) {
        char buffer[512] = {};
        GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }

    // What the list measures a line as: its extent in the list's own font
    // plus one average character.
    static int widthOf(HWND list, const std::string& text) {
        const HDC dc = GetDC(list);
        TEXTMETRIC metrics;
        GetTextMetrics(dc, &metrics);
        const int width = LOWORD(GetTextExtent(dc, text.c_str(), int(text.size()))) + metrics.tmAveCharWidth;
        ReleaseDC(list, dc);
        return width;
    }
};

TEST_F(DetailWndTest, ThePanelShowsTheFieldsExactlyAsTheEntryHoldsThem) {
    start();
    CatalogEntry& e = makeEntry(" Disk doctor\n", " DISK REPAIR\n", "DOCTOR.ZIP", " 24576", " 12",
                                " 03-Mar-93\n", "[72105,1234]", "Fixes disks.\n");
    TDetailWnd* shown = show(e);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->panel, nullptr);
    EXPECT_EQ(captionOf(shown->HWindow), " Disk doctor\n");
    EXPECT_EQ(e.detailWindow(), shown->HWindow);

    const HWND panel = shown->panel->HWindow;
    const std::pair<int, const char*> fields[] = {
        {8014, "[72105,1234]"}, {8017, "DOCTOR.ZIP"},     {8018, " 24576"},
        {8012, " 03-Mar-93\n"}, {8016, " DISK REPAIR\n"}, {8015, " 12"},
    };
    for (auto [id, text] : fields) EXPECT_EQ(itemText(panel, id), text) << id;

    // Read only: typing into a field changes nothing, and the keys that end
    // a dialog leave the panel in place.
    const HWND owner = GetDlgItem(panel, 8014);
    for (WPARAM key : {WPARAM('X'), VK_RETURN, VK_ESCAPE}) {
        SetFocus(owner);
        seams::pressKey(owner, key);
        seams::runPending();
        ASSERT_TRUE(IsWindow(panel)) << key;
        EXPECT_EQ(itemText(panel, 8014), "[72105,1234]") << key;
    }
}

TEST_F(DetailWndTest, TheDescriptionFillsOneListLinePerLineInItsOwnOrder) {
    start();
    struct Case { const char* description; std::vector<std::string> lines; };
    const Case cases[] = {
        {"one\ntwo\nthree\n", {"one", "two", "three", ""}},
        {"no line end", {"no line end"}},
        {"", {""}},
        {"b\na\n", {"b", "a", ""}},
        {"\n\nlast", {"", "", "last"}},
        {"  blanks kept  \n", {"  blanks kept  ", ""}},
    };
    for (const Case& c : cases) {
        CatalogEntry& e = makeEntry(c.description);
        TDetailWnd* shown = show(e);
        ASSERT_NE(shown, nullptr) << c.description;
        EXPECT_EQ(lines(*shown->list), c.lines) << c.description;
        PostMessage(shown->HWindow, WM_CLOSE);
        seams::runPending();
        EXPECT_EQ(e.detailWindow(), HWND(0));
    }
}

TEST_F(DetailWndTest, TheExtentIsTheWidestLinePlusOneAverageCharacter) {
    start();
    const std::string wide = "a line that is much wider than any other line here";
    // The widest line first, then narrower ones: a list that took every line's
    // width would end with the last one's.
    for (const std::string& description :
         {wide + "\nshort\nmiddle sized\n", "short\n" + wide + "\nmiddle sized"}) {
        CatalogEntry& e = makeEntry(description.c_str());
        TDetailWnd* shown = show(e);
        ASSERT_NE(shown, nullptr);
        const HWND list = shown->list->HWindow;
        EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT), widthOf(list, wide));
        EXPECT_GT(widthOf(list, wide), widthOf(list, "middle sized"));
        PostMessage(shown->HWindow, WM_CLOSE);
        seams::runPending();
    }
}

TEST_F(DetailWndTest, ALineWiderThanAnExtentCanCarryIsNotCutShort) {
    start();
    const std::string huge(20000, 'W');
    CatalogEntry& e = makeEntry((huge + "\nshort\n").c_str());
    TDetailWnd* shown = show(e);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(SendMessage(shown->list->HWindow, LB_GETHORIZONTALEXTENT), 0xFFFF);
    EXPECT_EQ(lines(*shown->list)[0], huge);
}

TEST_F(DetailWndTest, AfterItsWindowClosesTheEntryOpensInANewOne) {
    write("A.CAT", catalogText("Alpha", {entry("One")}));
    start();
    TCatalogWnd* catalog = openCatalog("Alpha");
    ASSERT_NE(catalog, nullptr);
    choose(*catalog->list, " One\n");
    ASSERT_EQ(live<TDetailWnd>().size(), 1u);
    TDetailWnd* first = live<TDetailWnd>().front();
    CatalogEntry* e = first->entry;
    const HWND firstHandle = first->HWindow;

    PostMessage(firstHandle, WM_CLOSE);
    seams::runPending();
    EXPECT_FALSE(IsWindow(firstHandle));
    EXPECT_EQ(e->detailWindow(), HWND(0));

    choose(*catalog->list, " One\n");
    ASSERT_EQ(live<TDetailWnd>().size(), 1u);
    EXPECT_NE(live<TDetailWnd>().front()->HWindow, firstHandle);
    EXPECT_EQ(frame->entryRequests, 2);
}

TEST_F(DetailWndTest, AWindowDestroyedWithoutItsCloseClearsItsEntryFirst) {
    write("A.CAT", catalogText("Alpha", {entry("One"), entry("Two")}));
    start();
    TCatalogWnd* catalog = openCatalog("Alpha");
    ASSERT_NE(catalog, nullptr);
    choose(*catalog->list, " One\n");
    choose(*catalog->list, " Two\n");
    TDetailWnd* one = detailWindow(" One\n");
    ASSERT_NE(one, nullptr);
    CatalogEntry* e = one->entry;

    DestroyWindow(one->HWindow);
    EXPECT_EQ(e->detailWindow(), HWND(0));
    seams::runPending();

    // The frame going with all its children: the catalog closes after its
    // detail windows have gone, and must find no link to them.
    const HWND catalogHandle = catalog->HWindow;
    DestroyWindow(frameWindow);
    seams::runPending();
    EXPECT_FALSE(IsWindow(catalogHandle));
    frame = nullptr;
}

TEST_F(DetailWndTest, ASecondRequestForAnEntryShownAlreadyMakesNoSecondWindow) {
    start();
    CatalogEntry& e = makeEntry("text");
    TDetailWnd* shown = show(e);
    ASSERT_NE(shown, nullptr);
    ShowWindow(shown->HWindow, SW_MINIMIZE);

    // The frame makes a window for every request it gets.
    handover::currentEntry = &e;
    PostMessage(frameWindow, WM_OPENENTRY);
    seams::runPending();
    EXPECT_EQ(live<TDetailWnd>().size(), 1u);
    EXPECT_EQ(e.detailWindow(), shown->HWindow);
    EXPECT_FALSE(IsIconic(shown->HWindow));
}

}  // namespace

