// The program's windows as everyone meets them: what a screen reader reads of
// each, where the keys go when a window closes, type-ahead over the titles,
// and label text that stays readable under a light and a dark palette.
#include "WindowsHarness.h"
#include "framework/testing/AccessibilitySeams.h"

namespace {

using harness::catalogText;
using harness::entry;

// The lines of a catalog's list and the captions of detail windows hold the title with a blank
// before it and a line feed after it. lineOf and detailWindow compare whole texts, so both are
// needed. The accessible names checked below keep the blank but have no line feed.
std::string line(const std::string& title) { return " " + title + "\n"; }

class AccessTest : public harness::WindowsTest {
protected:
    void TearDown() override {
        // A fatal failure can end a test with the dark palette still on; switching back here keeps
        // it from reaching the next test.
        seams::useDarkPalette(false);
        harness::WindowsTest::TearDown();
    }

    // Has to run before start(), whose index window scans the folder. The entries are not in the
    // order the list shows: sorted without regard to case, archive tool comes first, then Mouse
    // driver and Zip fixer.
    void writeUtilities() {
        write("UTIL.CAT", catalogText("Utilities", {entry("Zip fixer", {"Repairs archives.", "Fast."}),
                                                    entry("archive tool"), entry("Mouse driver")}));
    }

    static std::vector<std::string> itemNames(const seams::AccessibleNode* list) {
        std::vector<std::string> out;
        // A list that was not found gives no names, so the caller's comparison fails and no null
        // pointer is followed.
        if (list)
            for (const auto& c : list->children) out.push_back(c.name);
        return out;
    }
};

TEST_F(AccessTest, EveryListOfTheProgramReadsItsLines) {
    writeUtilities();
    write("COMM.CAT", catalogText("Modems & Telecom", {entry("Terminal")}));
    start();
    const seams::AccessibleNode catalogs = seams::accessibleTree(index().HWindow);
    EXPECT_EQ(catalogs.name, "Available catalogs");
    EXPECT_EQ(itemNames(catalogs.find("list")), (std::vector<std::string>{"Modems & Telecom", "Utilities"}));

    TCatalogWnd* shown = openCatalog("Utilities");
    ASSERT_NE(shown, nullptr);
    const seams::AccessibleNode titles = seams::accessibleTree(shown->HWindow);
    EXPECT_EQ(titles.name, "Utilities");
    EXPECT_EQ(itemNames(titles.find("list")),
              (std::vector<std::string>{" archive tool", " Mouse driver", " Zip fixer"}));

    choose(*shown->list, line("Zip fixer"));
    TDetailWnd* detail = detailWindow(line("Zip fixer"));
    ASSERT_NE(detail, nullptr);
    const seams::AccessibleNode lines = seams::accessibleTree(detail->HWindow);
    const std::vector<std::string> description = itemNames(lines.find("list"));
    ASSERT_GE(description.size(), 2u);
    EXPECT_EQ(description[0], "    Repairs archives.");
    EXPECT_EQ(description[1], "    Fast.");
}

TEST_F(AccessTest, EachListIsNamedAsItsWindow) {
    writeUtilities();
    start();
    TCatalogWnd* shown = openCatalog("Utilities");
    ASSERT_NE(shown, nullptr);
    choose(*shown->list, line("Zip fixer"));
    TDetailWnd* detail = detailWindow(line("Zip fixer"));
    ASSERT_NE(detail, nullptr);
    const struct {
        const char* what;
        HWND window;
    } windows[] = {{"catalogs", index().HWindow}, {"catalog", shown->HWindow}, {"detail", detail->HWindow}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        const seams::AccessibleNode tree = seams::accessibleTree(w.window);
        const seams::AccessibleNode* list = tree.find("list");
        ASSERT_NE(list, nullptr);
        // Without this check, two empty names would pass as equal.
        EXPECT_FALSE(tree.name.empty());
        EXPECT_EQ(list->name, tree.name);
    }
}

TEST_F(AccessTest, TheDetailWindowsFieldsAreNamedByTheirLabels) {
    writeUtilities();
    start();
    TCatalogWnd* shown = openCatalog("Utilities");
    ASSERT_NE(shown, nullptr);
    choose(*shown->list, line("Mouse driver"));
    TDetailWnd* detail = detailWindow(line("Mouse driver"));
    ASSERT_NE(detail, nullptr);
    const seams::AccessibleNode tree = seams::accessibleTree(detail->HWindow);
    for (const char* label : {"Owner", "Filename", "Date uploaded", "Total bytes", "Keywords", "Downld count"})
        EXPECT_NE(tree.find("text", label), nullptr) << label;
}

TEST_F(AccessTest, DownInANewCatalogWindowSelectsTheFirstTitleAndSaysSo) {
    writeUtilities();
    start();
    TCatalogWnd* shown = openCatalog("Utilities");
    ASSERT_NE(shown, nullptr);
    SetFocus(shown->list->HWindow);
    seams::runPending();
    // Recording starts only once the list has the focus and the queue has been served, so events
    // from opening the window cannot pass for those of the key.
    seams::recordAccessibleEvents(true);
    seams::pressKey(shown->list->HWindow, VK_DOWN);
    seams::runPending();
    bool focused = false, selected = false;
    // Both events are required: one reports where the focus went, the other that the line was
    // selected.
    for (const auto& e : seams::accessibleEventsRecorded()) {
        if (e.type == "focus" && e.name == " archive tool") focused = true;
        if (e.type == "selection add" && e.name == " archive tool") selected = true;
    }
    seams::recordAccessibleEvents(false);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(selected);
    EXPECT_EQ(seams::accessibleFocus().name, " archive tool");
}

TEST_F(AccessTest, ALetterPicksATitleThoughEveryTitleBeginsWithABlank) {
    writeUtilities();
    start();
    TCatalogWnd* shown = openCatalog("Utilities");
    ASSERT_NE(shown, nullptr);
    SetFocus(shown->list->HWindow);
    seams::pressKey(shown->list->HWindow, 'M');
    seams::runPending();
    EXPECT_EQ(shown->list->GetSelIndex(), lineOf(*shown->list, line("Mouse driver")));
}

TEST_F(AccessTest, ClosingADetailWindowBringsBackTheCatalogWindowItCameFrom) {
    writeUtilities();
    start();
    TCatalogWnd* shown = openCatalog("Utilities");
    ASSERT_NE(shown, nullptr);
    struct Case {
        const char* how;
        std::function<void(HWND)> close;
    };
    // Ctrl+F4 is typed without naming a window, so its case ignores the handle; the IsWindow check
    // after it shows that the key reached the detail window.
    const std::vector<Case> cases = {
        {"close box", [](HWND detail) { seams::closeByUser(detail); }},
        {"Ctrl+F4", [](HWND) { seams::typeKey(VK_F4, FCONTROL); }},
    };
    for (const Case& c : cases) {
        choose(*shown->list, line("Zip fixer"));
        TDetailWnd* detail = detailWindow(line("Zip fixer"));
        ASSERT_NE(detail, nullptr) << c.how;
        // The handle is kept because the window's object may be deleted on closing, so detail is
        // not used after that.
        const HWND closing = detail->HWindow;
        c.close(closing);
        seams::runPending();
        ASSERT_FALSE(IsWindow(closing)) << c.how;
        const HWND focus = GetFocus();
        EXPECT_TRUE(focus == shown->HWindow || focus == shown->list->HWindow) << c.how << " " << focus;
    }
}

TEST_F(AccessTest, LabelTextStandsOutFromItsBackgroundUnderEitherPalette) {
    writeUtilities();
    for (bool dark : {false, true}) {
        // Set before start() so that this round's windows are made under the palette being tested.
        seams::useDarkPalette(dark);
        start();
        TCatalogWnd* shown = openCatalog("Utilities");
        ASSERT_NE(shown, nullptr);
        choose(*shown->list, line("Zip fixer"));
        TDetailWnd* detail = detailWindow(line("Zip fixer"));
        ASSERT_NE(detail, nullptr);
        std::vector<seams::LabelContrast> labels = seams::labelContrasts(detail->HWindow);
        // The contrast loop below would pass on an empty list, so the counts make sure there are
        // labels to measure.
        EXPECT_GE(labels.size(), 6u);
        // The boxes on the grey of the dialogs: a message, the greeting, the build's.
        onDialog = [&labels](TWindowsObject& dialog) {
            for (const auto& label : seams::labelContrasts(dialog.HWindow)) labels.push_back(label);
        };
        app->ExecDialog(new TErrorDialog(frame, "Opening", "The catalog could not be read."));
        app->ExecDialog(new TDialog(frame, "STATUSDIALOG"));
        app->ExecDialog(new TDialog(frame, "DLG_BLDINDEX"));
        onDialog = nullptr;
        EXPECT_GE(labels.size(), 9u);
        for (const auto& label : labels)
            EXPECT_GE(label.ratio, 4.5) << (dark ? "dark " : "light ") << label.text;
        // The next start() overwrites frame and frameWindow, so this frame has to go while its
        // handle is still known. After the last round TearDown finds that the window no longer
        // exists and does not destroy it again.
        DestroyWindow(frameWindow);
        seams::runPending();
    }
}

}  // namespace
