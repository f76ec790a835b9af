// What a screen reader reads of the layer's own widgets: lists, the menu bar,
// dialogs and the help viewer; the events a list sends; where a list's caret
// shows; type-ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LayerHarness.h"
#include "framework/TListView.h"
#include "framework/testing/AccessibilitySeams.h"

namespace {

using namespace layertest;

// A window with a report list of three rows.
class ReportWindow : public Window {
public:
    ReportWindow(Journal& journal, TWindowsObject* parent) : Window(journal, "window", parent, "Report") {
        report = new TListView(this, 8022, 10, 10, 300, 120);
        report->AddColumn("Title", 150);
        report->AddColumn("Size", 0);
    }
    // The columns are set up in the constructor, but the rows wait until the base set-up has run.
    void SetupWindow() override {
        Window::SetupWindow();
        report->SetRows({{"one", "1"}, {"two", "2"}, {"three", "3"}});
    }
    TListView* report;
};

class Access : public Layer {
protected:
    // Recording is switched off here rather than at the end of a test, so a failed ASSERT that
    // leaves the test early cannot leave it on for the next one.
    void TearDown() override {
        seams::recordAccessibleEvents(false);
        Layer::TearDown();
    }

    // Makes a ListWindow under the frame and adds the lines one at a time. The list sorts them, so
    // indexes in the tests count sorted lines, not the order given here. Bits in styleOff are
    // taken out of the list's style before it is made.
    ListWindow* listOf(Frame* frame, std::vector<const char*> lines, DWORD styleOff = 0) {
        auto* window = make<ListWindow>(journal, frame, styleOff);
        for (const char* line : lines) window->list->AddString(line);
        seams::runPending();
        return window;
    }

    static std::vector<std::string> names(const seams::AccessibleNode& node) {
        std::vector<std::string> out;
        for (const auto& c : node.children) out.push_back(c.name);
        return out;
    }

    // In any order: a reader takes the focus and the selection apart.
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        // Gives type, child index, role and name, as in "focus 0 list item one". The result is
        // sorted as text, so expected lists must be written in that order too: "focus", then
        // "selection add", then "selection remove".
        for (const auto& e : seams::accessibleEventsRecorded())
            out.push_back(e.type + " " + std::to_string(e.child) + " " + e.role + " " + e.name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The blanks in "  gamma" sort before letters, so it comes first, and they stay in the accessible
// name. Index 1 is therefore "alpha".
TEST_F(Access, AListReadsAsAListOfItsLinesWithTheSelectedAndCaretLines) {
    Frame* frame = makeFrame();
    ListWindow* window = listOf(frame, {"beta", "alpha", "  gamma"});
    seams::AccessibleNode tree = seams::accessibleTree(window->HWindow);
    const seams::AccessibleNode* list = tree.find("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount, 3);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"  gamma", "alpha", "beta"}));
    for (const auto& item : list->children) {
        EXPECT_EQ(item.role, "list item");
        EXPECT_TRUE(item.has("selectable")) << item.name;
        EXPECT_FALSE(item.has("selected")) << item.name;
    }

    window->list->SetSelIndex(1);
    SetFocus(window->list->HWindow);
    seams::runPending();
    // The list pointer points into tree, so assigning a new tree makes the old pointer useless;
    // the list must be looked up again after each fresh reading.
    list = (tree = seams::accessibleTree(window->HWindow)).find("list");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->children[1].has("selected"));
    EXPECT_TRUE(list->children[1].has("focused"));
    EXPECT_FALSE(list->children[0].has("selected"));
    const seams::AccessibleNode focus = seams::accessibleFocus();
    EXPECT_EQ(focus.role, "list item");
    EXPECT_EQ(focus.name, "alpha");

    // An empty list is a list without items.
    window->list->ClearList();
    list = (tree = seams::accessibleTree(window->HWindow)).find("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount, 0);
}

TEST_F(Access, KeysClicksAndTheProgramMovingTheSelectionAreAnnounced) {
    Frame* frame = makeFrame();
    ListWindow* window = listOf(frame, {"one", "two", "three"});
    const HWND list = window->list->HWindow;
    SetFocus(list);
    seams::runPending();
    // Recording begins after the focus has settled, so the events of focusing the list are not
    // among those of the first case.
    seams::recordAccessibleEvents(true);

    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> announced;
    };
    // The cases run in order, each starting from the selection the last one left. Sorted, the
    // lines are one, three, two, so the second Down reaches "three" at 1 and End reaches "two" at
    // 2. The first Down removes nothing, as nothing was selected, and clearing the selection moves
    // no focus.
    const std::vector<Case> cases = {
        {"first Down", [&] { seams::pressKey(list, VK_DOWN); },
         {"focus 0 list item one", "selection add 0 list item one"}},
        {"next Down", [&] { seams::pressKey(list, VK_DOWN); },
         {"focus 1 list item three", "selection add 1 list item three", "selection remove 0 list item one"}},
        {"End", [&] { seams::pressKey(list, VK_END); },
         {"focus 2 list item two", "selection add 2 list item two", "selection remove 1 list item three"}},
        {"a click", [&] { seams::doubleClickLine(list, 0); },
         {"focus 0 list item one", "selection add 0 list item one", "selection remove 2 list item two"}},
        {"the program", [&] { window->list->SetSelIndex(1); },
         {"focus 1 list item three", "selection add 1 list item three", "selection remove 0 list item one"}},
        {"cleared by the program", [&] { window->list->SetSelIndex(-1); },
         {"selection remove 1 list item three"}},
    };
    for (const Case& c : cases) {
        seams::clearAccessibleEvents();
        c.act();
        seams::runPending();
        EXPECT_EQ(events(), c.announced) << c.what;
    }
}

TEST_F(Access, ALetterPicksTheNextLineThatBeginsWithItPastLeadingBlanks) {
    Frame* frame = makeFrame();
    ListWindow* window = listOf(frame, {" Mouse driver", " archive tool", "   Zip fixer", " mail reader", "\tMap"});
    TListBox& list = *window->list;
    // The test clock decides whether letters belong together, so it is set before the first key.
    seams::useTestClock(1000);
    SetFocus(list.HWindow);
    seams::runPending();
    auto selected = [&list] {
        char buffer[64] = {};
        list.GetSelString(buffer, sizeof buffer);
        return std::string(buffer);
    };
    struct Case {
        WPARAM key;
        std::string selected;
    };
    // In order: "\tMap", "   Zip fixer", " archive tool", " mail reader", " Mouse driver".
    const std::vector<Case> cases = {
        {'Z', "   Zip fixer"},
        {'M', " mail reader"},   // the next line after the selected one
        {'M', " Mouse driver"},  // the same letter again: the next line with it
        {'M', "\tMap"},          // round to the first again
        {'M', " mail reader"},
        {'A', " archive tool"},
        {'Q', " archive tool"},  // no line begins with it: the selection stays
    };
    // Each search starts after the selected line and wraps round: from " mail reader" at 3, 'A'
    // passes the end and finds " archive tool" at 2.
    for (const Case& c : cases) {
        seams::pressKey(list.HWindow, c.key);
        seams::runPending();
        EXPECT_EQ(selected(), c.selected) << char(c.key);
        // Typed apart from the one before.
        seams::advanceTestClock(5000);
    }
    // Letters typed together spell the beginning of a line.
    seams::pressKey(list.HWindow, 'M');
    // No time passes between the two keys, so they are taken as "MO". From " archive tool", 'M'
    // alone would stop at " mail reader"; the 'O' carries it on to " Mouse driver".
    seams::pressKey(list.HWindow, 'O');
    seams::runPending();
    EXPECT_EQ(selected(), " Mouse driver");
}

// Compares the pixels of two lines before and after each list takes the focus. The first must
// change and the second must not, which places the caret on the first line and rules out a change
// to the whole list. The other window's list is there to hold the focus meanwhile.
TEST_F(Access, AFocusedListWithoutASelectionShowsItsCaretOnTheFirstLine) {
    Frame* frame = makeFrame();
    ListWindow* other = listOf(frame, {"x"});
    ListWindow* box = listOf(frame, {"one", "two", "three"});
    auto* report = make<ReportWindow>(journal, frame);
    seams::runPending();
    struct Case {
        const char* what;
        HWND list;
        std::function<int()> selected;
    };
    const std::vector<Case> cases = {
        {"list box", box->list->HWindow, [box] { return box->list->GetSelIndex(); }},
        {"report list", report->report->HWindow, [report] { return report->report->GetSelIndex(); }},
    };
    for (const Case& c : cases) {
        SetFocus(other->list->HWindow);
        seams::runPending();
        const std::vector<unsigned> firstUnfocused = seams::linePixels(c.list, 0);
        const std::vector<unsigned> secondUnfocused = seams::linePixels(c.list, 1);
        ASSERT_FALSE(firstUnfocused.empty()) << c.what;

        SetFocus(c.list);
        seams::runPending();
        // With nothing selected, the changed pixels cannot come from a selection highlight.
        EXPECT_LT(c.selected(), 0) << c.what;
        EXPECT_NE(seams::linePixels(c.list, 0), firstUnfocused) << c.what;
        EXPECT_EQ(seams::linePixels(c.list, 1), secondUnfocused) << c.what;
        // The first arrow key still picks the first line.
        seams::pressKey(c.list, VK_DOWN);
        seams::runPending();
        // The caret on the first line does not count as a selection to move on from, so Down gives
        // 0 and not 1.
        EXPECT_EQ(c.selected(), 0) << c.what;
    }
}

// The & is dropped from a label and the text after a tab becomes the key binding: "&Index\tF1"
// reads as "Index" with "F1", while "&Keyboard" has an empty binding.
TEST_F(Access, TheHelpPopUpIsInTheMenuBarAndItemsAreNamedWithoutTheirShortcuts) {
    Frame* frame = makeFrame();
    const seams::AccessibleNode tree = seams::accessibleTree(frame->HWindow);
    const seams::AccessibleNode* bar = tree.find("menu bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(names(*bar), (std::vector<std::string>{"File", "Window", "Help"}));
    const seams::AccessibleNode* help = bar->find("menu", "Help");
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->children.size(), 2u);
    EXPECT_EQ(help->children[0].role, "menu item");
    EXPECT_EQ(help->children[0].name, "Index");
    EXPECT_EQ(help->children[0].keyBinding, "F1");
    EXPECT_EQ(help->children[1].name, "Keyboard");
    EXPECT_EQ(help->children[1].keyBinding, "");
    const seams::AccessibleNode* file = bar->find("menu", "File");
    ASSERT_NE(file, nullptr);
    // The separator counts as a child, so Exit is at 2. The size is asserted first because the
    // lines below index into the children.
    ASSERT_EQ(file->children.size(), 3u);
    EXPECT_EQ(file->children[1].role, "separator");
    EXPECT_EQ(file->children[2].name, "Exit");
}

TEST_F(Access, DialogsAreNamedAndTheirFieldsByTheirLabels) {
    Frame* frame = makeFrame();
    auto* dialog = make<Dialog>(journal, "dialog", frame, "TEST_POPUP");
    ASSERT_NE(dialog, nullptr);
    seams::runPending();
    const seams::AccessibleNode tree = seams::accessibleTree(dialog->HWindow);
    EXPECT_EQ(tree.role, "dialog");
    EXPECT_EQ(tree.name, "A popup");
    const seams::AccessibleNode* label = tree.find("label");
    const seams::AccessibleNode* field = tree.find("text");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(label->name.empty());
    // Compared with the label's own name rather than a literal, so the test does not settle how
    // the line break in "Two\nlines" is read.
    EXPECT_EQ(field->name, label->name);
    // All three BorBtn controls in TEST_POPUP have the caption "Button", so this also requires
    // that 1 and 2 are not read by that caption.
    EXPECT_EQ(tree.find("push button", "Button"), nullptr);   // the picture is no button
    EXPECT_NE(tree.find("picture"), nullptr);
}

TEST_F(Access, TheHelpViewerIsAWindowAndEscapeClosesIt) {
    Frame* frame = makeFrame();
    ASSERT_TRUE(WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_HELPONHELP, 0));
    seams::runPending();
    const seams::AccessibleNode viewer = seams::helpViewerAccessible();
    EXPECT_EQ(viewer.role, "window");
    // The escaped bytes are a dash in UTF-8; the space after them also ends the last hex escape.
    EXPECT_EQ(viewer.name, "Help \xe2\x80\x94 MORLEVIX.HLP");
    seams::typeKey(VK_ESCAPE);
    seams::runPending();
    // The viewer's state is read again after the pending messages have run, since the viewer node
    // above is a copy taken before Escape.
    EXPECT_FALSE(seams::helpViewer().open);
}

}  // namespace
