// The program driven from the keyboard alone: keys typed where the window
// system sends them, to whatever has the keyboard focus.
#include <algorithm>

#include "ShellProbe.h"
#include "framework/TDialog.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"
#include "windows/TRibbonDialog.h"

namespace {

using probe::Script;

// Base of the fixtures below. It supplies the catalogs and the key sequences that open the three
// kinds of child window.
class Keyboard : public probe::ShellTest {
protected:
    void SetUp() override {
        // First, because the base class provides root, which the next steps use.
        probe::ShellTest::SetUp();
        // Lists of more than one line, so that an arrow key that arrives
        // shows: two catalogs of three entries, descriptions of three lines.
        const auto folder = root / "keys";
        std::filesystem::create_directories(folder);
        for (const char* title : {"Sample Utilities", "Spare Parts"}) {
            // The first five letters name the file: "Sample Utilities" becomes Sampl.CAT and
            // "Spare Parts" becomes Spare.CAT. Titles added here must differ within those letters,
            // or one file overwrites the other.
            std::ofstream out(folder / (std::string(title).substr(0, 5) + ".CAT"), std::ios::binary);
            out << "LIB 3  \"" << title << "\"\n\n";
            for (const char* entry : {"Sample utility for testing", "Second tool", "Third tool"})
                out << "[12345,678]\nTOOL.ZIP/archive   Bytes: 24576, Count: 12, 03-Mar-93\n"
                    << "Title: " << entry << "\n\nKeywords: SAMPLE\nFirst line\nSecond line\nThird line\n\n";
        }
        useCatalogFolder(folder.string() + "/");
    }

    // Down and Enter where the focus is, then whatever they asked for.
    static void downAndEnter() {
        seams::typeKey(VK_DOWN);
        seams::typeKey(VK_RETURN);
        seams::runPending();
    }

    // From the index list, with the keys alone: the catalog, then its entry.
    static void openCatalogAndEntry() {
        // The second call works only because the new catalog window's list has taken the focus.
        // Afterwards the frame holds the index, catalog and detail windows, opened in that order,
        // with the detail window active.
        downAndEnter();
        downAndEnter();
    }
};

TEST_F(Keyboard, DownAndEnterReachTheCatalogAndTheEntryFromStartUp) {
    Script script;
    HWND focusAfterSplash = 0, indexList = 0, catalogList = 0, focusInCatalog = 0;
    HWND detailList = 0, focusInDetail = 0;
    int catalogLine = -1;
    std::string detailCaption;
    script.afterSplash = [&](TMainFrame& frame) {
        indexList = frame.indexWindow()->list->HWindow;
        // Read before a key is typed, so it shows where the program itself left the focus.
        focusAfterSplash = GetFocus();
        downAndEnter();
        std::vector<TCatalogWnd*> catalogs = liveChildren<TCatalogWnd>(frame);
        // Leaving early keeps the remaining handles at zero, and the fatal checks after the run
        // report it instead of an empty vector being indexed here.
        if (catalogs.size() != 1) return;
        catalogList = catalogs[0]->list->HWindow;
        focusInCatalog = GetFocus();
        downAndEnter();
        catalogLine = catalogs[0]->list->GetSelIndex();
        std::vector<TDetailWnd*> details = liveChildren<TDetailWnd>(frame);
        if (details.size() != 1) return;
        detailList = details[0]->list->HWindow;
        focusInDetail = GetFocus();
        char caption[256] = {};
        GetWindowText(details[0]->HWindow, caption, sizeof caption);
        detailCaption = caption;
    };
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_NE(indexList, 0u);
    EXPECT_EQ(focusAfterSplash, indexList);   // the greeting gave it back
    ASSERT_NE(catalogList, 0u);
    EXPECT_EQ(focusInCatalog, catalogList);   // the new catalog window's list
    EXPECT_EQ(catalogLine, 0);
    ASSERT_NE(detailList, 0u);
    EXPECT_EQ(focusInDetail, detailList);     // the description
    // Searched for rather than compared whole, as the caption may hold more than the entry's
    // title.
    EXPECT_NE(detailCaption.find("Sample utility for testing"), std::string::npos) << detailCaption;
}

// How a window becomes active again, and which one.
struct ActivationCase {
    const char* what;
    const char* window;   // "index", "catalog" or "detail": the one activated
    bool byMenu;          // from the Window menu; else by a click on its title bar
};

class Activation : public Keyboard, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, GivesTheListTheFocus) {
    const ActivationCase& c = GetParam();
    Script script;
    HWND expected = 0, focus = 0;
    // Both start at the same value, so the final comparison fails if the callback leaves early. A
    // list without a selection reports -1, which cannot be confused with -2.
    int before = -2, after = -2;
    script.afterSplash = [&](TMainFrame& frame) {
        openCatalogAndEntry();
        std::vector<TCatalogWnd*> catalogs = liveChildren<TCatalogWnd>(frame);
        std::vector<TDetailWnd*> details = liveChildren<TDetailWnd>(frame);
        if (catalogs.size() != 1 || details.size() != 1) return;
        // The index window is the default; the two branches below replace both the target and its
        // list, which must belong together.
        TWindowsObject* target = frame.indexWindow();
        TListBox* list = frame.indexWindow()->list;
        if (std::string(c.window) == "catalog") {
            target = catalogs[0];
            list = catalogs[0]->list;
        } else if (std::string(c.window) == "detail") {
            target = details[0];
            list = details[0]->list;
            // Another window first, so that the detail window becomes active again.
            seams::chooseChildWindow(frame.HWindow, frame.indexWindow()->HWindow);
        }
        // Activation alone has to move the focus: the test sets none itself before reading it.
        if (c.byMenu) seams::chooseChildWindow(frame.HWindow, target->HWindow);
        else seams::clickTitleBar(target->HWindow);
        seams::runPending();
        expected = list->HWindow;
        focus = GetFocus();
        before = list->GetSelIndex();
        seams::typeKey(VK_DOWN);
        after = list->GetSelIndex();
    };
    EXPECT_EQ(runProgram(script), 0);

    // Zero here means that the catalog or detail window did not open, so the comparison of handles
    // below would say nothing.
    ASSERT_NE(expected, 0u);
    EXPECT_EQ(focus, expected);
    EXPECT_NE(after, before);   // the arrow key moved its selection
}

INSTANTIATE_TEST_SUITE_P(Table, Activation,
                         ::testing::Values(ActivationCase{"index_by_menu", "index", true},
                                           ActivationCase{"catalog_by_menu", "catalog", true},
                                           ActivationCase{"detail_by_menu", "detail", true},
                                           ActivationCase{"index_by_title_bar", "index", false},
                                           ActivationCase{"catalog_by_title_bar", "catalog", false},
                                           ActivationCase{"detail_by_title_bar", "detail", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Keyboard, ChoosingTheActiveIndexWindowFromTheMenuKeepsTheKeysInItsList) {
    Script script;
    HWND focus = 0, indexList = 0;
    int line = -1;
    script.afterSplash = [&](TMainFrame& frame) {
        indexList = frame.indexWindow()->list->HWindow;
        // Nothing else has been opened, so this chooses the child that is active already. No
        // change of activation takes place that could hand the focus to the list.
        seams::chooseChildWindow(frame.HWindow, frame.indexWindow()->HWindow);
        seams::runPending();
        focus = GetFocus();
        seams::typeKey(VK_DOWN);
        line = frame.indexWindow()->list->GetSelIndex();
    };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_EQ(focus, indexList);
    EXPECT_EQ(line, 0);
}

// The multiple-document keys, from the detail window, the last one opened.
struct ChildKeyCase {
    const char* what;
    WPARAM key;
    unsigned modifiers;
    std::vector<const char*> active;   // after each press: "index", "catalog", "detail"
};

class ChildKeys : public Keyboard, public ::testing::WithParamInterface<ChildKeyCase> {};

TEST_P(ChildKeys, MoveBetweenTheChildrenWithTheFocusInTheirLists) {
    const ChildKeyCase& c = GetParam();
    Script script;
    std::vector<std::string> active;
    std::vector<bool> focusInList;
    script.afterSplash = [&](TMainFrame& frame) {
        openCatalogAndEntry();
        std::vector<TCatalogWnd*> catalogs = liveChildren<TCatalogWnd>(frame);
        std::vector<TDetailWnd*> details = liveChildren<TDetailWnd>(frame);
        if (catalogs.size() != 1 || details.size() != 1) return;
        // named and lists run in the same order, and one index w serves both; a window added to
        // one must be added to the other at the same place.
        const std::vector<std::pair<std::string, TWindowsObject*>> named{
            {"index", frame.indexWindow()}, {"catalog", catalogs[0]}, {"detail", details[0]}};
        const std::vector<HWND> lists{frame.indexWindow()->list->HWindow, catalogs[0]->list->HWindow,
                                      details[0]->list->HWindow};
        for (std::size_t i = 0; i < c.active.size(); ++i) {
            seams::typeKey(c.key, c.modifiers);
            seams::runPending();
            // Stays "?" when the focus is in none of the three lists, so the mismatch names the
            // press that went wrong.
            std::string name = "?";
            bool inList = false;
            // The active child is worked out from the focus, not asked of the frame: a window that
            // is activated without its list getting the focus does not count.
            for (std::size_t w = 0; w < named.size(); ++w)
                if (GetFocus() == lists[w]) {
                    name = named[w].first;
                    inList = true;
                }
            active.push_back(name);
            focusInList.push_back(inList);
        }
    };
    EXPECT_EQ(runProgram(script), 0);

    // Turned into strings so that the comparison goes by content; the table holds plain pointers.
    std::vector<std::string> expected(c.active.begin(), c.active.end());
    EXPECT_EQ(active, expected);
    EXPECT_EQ(focusInList, std::vector<bool>(expected.size(), true));
}

// The opening order is index, catalog, detail, and the walk starts at detail. Forwards it wraps
// round to index, then catalog, detail and index again. With Shift it goes back to catalog, then
// index, and wraps round to detail.
INSTANTIATE_TEST_SUITE_P(
    Table, ChildKeys,
    ::testing::Values(ChildKeyCase{"ctrl_f6", VK_F6, FCONTROL, {"index", "catalog", "detail", "index"}},
                      ChildKeyCase{"ctrl_tab", VK_TAB, FCONTROL, {"index", "catalog", "detail"}},
                      ChildKeyCase{"ctrl_shift_f6", VK_F6, FCONTROL | FSHIFT, {"catalog", "index", "detail"}},
                      ChildKeyCase{"ctrl_shift_tab", VK_TAB, FCONTROL | FSHIFT, {"catalog", "index", "detail"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Keyboard, CtrlF4ClosesTheActiveChildAsItsCloseBoxDoes) {
    Script script;
    // Neither 9 is a count the test can reach, so an early end cannot pass for a closed window.
    std::size_t detailsAfterFirst = 9, catalogsAfterSecond = 9;
    bool indexIconic = false, indexAlive = false;
    script.afterSplash = [&](TMainFrame& frame) {
        openCatalogAndEntry();
        seams::typeKey(VK_F4, FCONTROL);   // the detail window
        seams::runPending();
        detailsAfterFirst = liveChildren<TDetailWnd>(frame).size();
        // Sets the focus by hand, so the next key does not depend on which child becomes active
        // after the close. at(0) throws if the catalog window went along with the detail window.
        SetFocus(liveChildren<TCatalogWnd>(frame).at(0)->list->HWindow);
        seams::typeKey(VK_F4, FCONTROL);   // the catalog window
        seams::runPending();
        catalogsAfterSecond = liveChildren<TCatalogWnd>(frame).size();
        SetFocus(frame.indexWindow()->list->HWindow);
        seams::typeKey(VK_F4, FCONTROL);   // the index window: only minimised
        seams::runPending();
        // Both are asked: a destroyed index window would also be gone from the screen, but the
        // test wants it alive and reduced to an icon.
        indexAlive = IsWindow(frame.indexWindow()->HWindow);
        indexIconic = IsIconic(frame.indexWindow()->HWindow);
    };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_EQ(detailsAfterFirst, 0u);
    EXPECT_EQ(catalogsAfterSecond, 0u);
    EXPECT_TRUE(indexAlive);
    EXPECT_TRUE(indexIconic);
}

// Ctrl+F pressed in a modal box opens nothing behind it: the Find window
// could not be reached until the box is answered. (F1 there still helps.)
TEST_F(Keyboard, CtrlFInAModalBoxOpensNoFindWindowBehindIt) {
    Script script;
    // Both start at the failing value, so the test cannot pass unless the box was opened and the
    // key pressed in it.
    bool pressed = false, findOpened = true;
    script.afterSplash = [&](TMainFrame& frame) {
        seams::answerDialogs([&](TWindowsObject& dialog) {
            seams::pressKey(dialog.HWindow, 'F', FCONTROL);
            // Runs the queue while the box is still open, so that a Find request posted by the key
            // would be acted on now.
            seams::runPending();
            pressed = true;
            return IDCANCEL;
        });
        command(frame, CM_ABOUT);
        // Takes the hook away, so that a later dialog does not press the key again.
        seams::answerDialogs({});
        // A request held back until the box had closed would open the Find window here, before it
        // is looked for.
        seams::runPending();
        findOpened = frame.findWindow() != nullptr;
    };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(findOpened);
}

// Where F1 is pressed.
struct F1Case {
    const char* what;
};

class F1 : public Keyboard, public ::testing::WithParamInterface<F1Case> {};

TEST_P(F1, OpensTheHelpIndexFromEveryWindow) {
    const std::string where = GetParam().what;
    Script script;
    std::size_t helpsBefore = 99;
    // For boxes that run modally: the command does not return until they are answered, so the key
    // has to be pressed from inside the hook. The requests are counted just before the press, so
    // that earlier ones do not matter.
    auto pressInDialog = [&](TWindowsObject& dialog) {
        helpsBefore = seams::helpShown().size();
        seams::pressKey(dialog.HWindow, VK_F1);
        return IDCANCEL;
    };
    if (where == "splash") {
        script.onWait = [&](DWORD deadline, TMainFrame& frame) {
            // The callback comes round for several waits; the key is pressed only in the one whose
            // deadline is 1000 milliseconds after the clock's start, while the splash is still up.
            if (deadline != probe::kClockStart + 1000) return;
            helpsBefore = seams::helpShown().size();
            seams::pressKey(frame.splashHandle(), VK_F1);
        };
    }
    script.afterSplash = [&](TMainFrame& frame) {
        openCatalogAndEntry();
        std::vector<TCatalogWnd*> catalogs = liveChildren<TCatalogWnd>(frame);
        std::vector<TDetailWnd*> details = liveChildren<TDetailWnd>(frame);
        if (catalogs.size() != 1 || details.size() != 1) return;
        // The key was pressed during the splash already; a second press would make the count one
        // too high.
        if (where == "splash") return;
        if (where == "about_box" || where == "catalogs_directory_box") {
            seams::answerDialogs(pressInDialog);
            command(frame, where == "about_box" ? CM_ABOUT : CM_CATALOGSDIRECTORY);
            seams::answerDialogs({});
            // The hook has pressed the key, so the part below must not type it once more.
            return;
        }
        HWND target = frame.HWindow;
        if (where == "index_list") target = frame.indexWindow()->list->HWindow;
        if (where == "catalog_list") target = catalogs[0]->list->HWindow;
        if (where == "detail_list") target = details[0]->list->HWindow;
        // A control inside the detail window's panel, one level deeper than the lists: the key
        // must work from a dialog's field too.
        if (where == "detail_field") target = GetDlgItem(details[0]->panel->HWindow, TRibbonDialog::ownerControl);
        SetFocus(target);
        helpsBefore = seams::helpShown().size();
        // typeKey goes to whatever has the focus, hence the SetFocus above; the dialogs and the
        // splash get the key by handle instead.
        seams::typeKey(VK_F1);
        seams::runPending();
    };
    EXPECT_EQ(runProgram(script), 0);

    const auto& helps = seams::helpShown();
    // With the starting 99, a key that was not pressed fails here. Fatal, since back() needs at
    // least one element.
    ASSERT_EQ(helps.size(), helpsBefore + 1);
    EXPECT_EQ(helps.back().command, HELP_INDEX);
    EXPECT_EQ(helps.back().file, "MORLEVIX.HLP");
    EXPECT_EQ(helps.back().owner, record.frame);
}

INSTANTIATE_TEST_SUITE_P(Table, F1,
                         ::testing::Values(F1Case{"frame"}, F1Case{"index_list"}, F1Case{"catalog_list"},
                                           F1Case{"detail_list"}, F1Case{"detail_field"},
                                           F1Case{"splash"}, F1Case{"about_box"},
                                           F1Case{"catalogs_directory_box"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The Help menu's topics, in the help file the program ships.
struct TopicCase {
    const char* what;
    int command;
    const char* topic;   // the anchor the viewer shows
};

class HelpTopics : public Keyboard, public ::testing::WithParamInterface<TopicCase> {};

TEST_P(HelpTopics, OpenTheHelpFileAtTheirTopic) {
    const TopicCase& c = GetParam();
    seams::answerHelp({});   // the real viewer
    // Points the viewer at the resources folder of the source tree, found from the test's own
    // directory.
    seams::setHelpFolders({std::string(MORLEVIX_TEST_DIR) + "/../../resources"});
    Script script;
    seams::HelpViewerView viewer;
    script.afterSplash = [&](TMainFrame& frame) {
        // Goes through the menu rather than sending the command, so the item itself has to be
        // there to be chosen.
        seams::chooseMenuItem(frame.HWindow, c.command);
        seams::runPending();
        // Copied while the program runs; the expectations look at this copy after its end.
        viewer = seams::helpViewer();
    };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_TRUE(viewer.open);
    EXPECT_EQ(viewer.title, "Quorvane Catalog viewer Help");
    EXPECT_EQ(viewer.topic, c.topic);
    // No box is expected. Each one is reported with its text, so a help file that is not found
    // explains itself in the failure.
    for (const auto& box : seams::boxesShown()) ADD_FAILURE() << box.text;
}

INSTANTIATE_TEST_SUITE_P(Table, HelpTopics,
                         ::testing::Values(TopicCase{"index", CM_HELPINDEX, ""},
                                           TopicCase{"keyboard", CM_HELPKEYBOARD, "keyboard"},
                                           TopicCase{"commands", CM_HELPCOMMANDS, "commands"},
                                           TopicCase{"procedures", CM_HELPPROCEDURES, "procedures"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
