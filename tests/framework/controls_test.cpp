// The edit field, the static text and the report list: what they show, what
// they report to their parent, and the input they take.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LayerHarness.h"
#include "framework/TEdit.h"
#include "framework/TListView.h"
#include "framework/TStatic.h"
#include "framework/testing/ControlSeams.h"
#include "framework/testing/InputSeams.h"
#include "framework/testing/MenuSeams.h"

namespace {

using namespace layertest;

// A window holding one of each, as the program's windows make them, noting
// every notification its controls send.
class ControlsWindow : public Window {
public:
    ControlsWindow(Journal& journal, TWindowsObject* parent, DWORD reportStyle = 0)
        : Window(journal, "window", parent, "Controls") {
        edit = new TEdit(this, 8020, "start", 10, 10, 200, 24);
        label = new TStatic(this, 8021, "caf\xe9", 10, 40, 200, 20);
        report = new TListView(this, 8022, 10, 70, 400, 200);
        report->Attr.Style |= reportStyle;
        report->AddColumn("Title", 150);
        report->AddColumn("Size", 0);
        Respond(ID_FIRST + 8020, &ControlsWindow::noteEdit);
        Respond(ID_FIRST + 8022, &ControlsWindow::noteReport);
    }
    TEdit* edit;
    TStatic* label;
    TListView* report;
    std::vector<std::string> editTexts;          // the text at each change notice
    std::vector<std::pair<WORD, int>> reports;   // code, clicked column

private:
    void noteEdit(RTMessage msg) {
        if (HIWORD(DWORD(msg.LParam)) == EN_CHANGE) editTexts.push_back(edit->GetText());
    }
    void noteReport(RTMessage msg) { reports.push_back({HIWORD(DWORD(msg.LParam)), report->ClickedColumn()}); }
};

class Controls : public Layer {
protected:
    ControlsWindow* makeWindow(DWORD reportStyle = 0) {
        Frame* frame = makeFrame();
        auto* window = make<ControlsWindow>(journal, frame, reportStyle);
        EXPECT_NE(window, nullptr);
        seams::runPending();
        return window;
    }
};

TEST_F(Controls, AnEditFieldReportsEveryChangeTypedOrSetWithTheTextAfterIt) {
    ControlsWindow* w = makeWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->edit->GetText(), "start");
    EXPECT_TRUE(w->editTexts.empty());   // the text it is made with is no change

    w->edit->SetText("");
    SetFocus(w->edit->HWindow);
    seams::typeText(w->edit->HWindow, "ab \xc3\xa9");
    EXPECT_EQ(w->edit->GetText(), "ab \xc3\xa9");
    const std::vector<std::string> typed = {"", "a", "ab", "ab ", "ab \xc3\xa9"};
    EXPECT_EQ(w->editTexts, typed);

    // Bytes that are not UTF-8 are shown as the display shows them, and read
    // back as what is shown.
    w->edit->SetText("caf\xe9");
    EXPECT_EQ(w->edit->GetText(), "caf\xc3\xa9");
    seams::pressKey(w->edit->HWindow, 0x08);   // Backspace
    EXPECT_EQ(w->editTexts.back(), "caf");
}

TEST_F(Controls, AStaticShowsItsBytesDecodedAndKeepsThemAsGiven) {
    ControlsWindow* w = makeWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->label->GetText(), "caf\xe9");
    w->label->SetText("1 234 matches");
    EXPECT_EQ(w->label->GetText(), "1 234 matches");
}

TEST_F(Controls, AReportListKeepsItsRowsInTheGivenOrderAndSelectsOneAtMost) {
    ControlsWindow* w = makeWindow();
    ASSERT_NE(w, nullptr);
    TListView& r = *w->report;
    EXPECT_EQ(seams::columnTitles(r.HWindow), (std::vector<std::string>{"Title", "Size"}));
    EXPECT_EQ(r.GetCount(), 0);
    EXPECT_EQ(r.GetSelIndex(), LB_ERR);

    r.SetRows({{"zeta", "3"}, {"Alpha", "10"}, {"caf\xe9", "2"}});
    const std::vector<std::vector<std::string>> shown = {{"zeta", "3"}, {"Alpha", "10"}, {"caf\xc3\xa9", "2"}};
    EXPECT_EQ(seams::shownRows(r.HWindow), shown);
    EXPECT_EQ(r.GetCell(1, 0), "Alpha");
    EXPECT_EQ(r.GetCell(9, 0), "");
    EXPECT_EQ(r.AddRow({"last"}), 3);
    EXPECT_EQ(r.GetCell(3, 1), "");   // missing cells are empty

    struct Case { int select; int result; int selected; };
    const Case cases[] = {{2, 2, 2}, {0, 0, 0}, {4, LB_ERR, 0}, {-1, 0, LB_ERR}, {-2, LB_ERR, LB_ERR}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.SetSelIndex(c.select), c.result) << c.select;
        EXPECT_EQ(r.GetSelIndex(), c.selected) << c.select;
    }

    // New rows replace the old ones, and the selection goes with them.
    r.SetSelIndex(1);
    r.SetRows({{"only", "1"}});
    EXPECT_EQ(r.GetCount(), 1);
    EXPECT_EQ(r.GetSelIndex(), LB_ERR);
    r.ClearList();
    EXPECT_EQ(r.GetCount(), 0);
}

TEST_F(Controls, AReportListReportsHeaderClicksAndDoubleClicksAndSortsNothingItself) {
    ControlsWindow* w = makeWindow();
    ASSERT_NE(w, nullptr);
    TListView& r = *w->report;
    r.SetRows({{"b", "1"}, {"a", "2"}});

    seams::clickColumnHeader(r.HWindow, 1);
    seams::clickColumnHeader(r.HWindow, 0);
    seams::doubleClickRow(r.HWindow, 1);
    const std::vector<std::pair<WORD, int>> seen = {{LVN_COLUMNCLICK, 1}, {LVN_COLUMNCLICK, 0}, {LBN_DBLCLK, 0}};
    EXPECT_EQ(w->reports, seen);
    EXPECT_EQ(r.GetSelIndex(), 1);   // the double-clicked row
    EXPECT_EQ(r.GetCell(0, 0), "b");  // the program decides the order
    EXPECT_EQ(seams::sortColumnShown(r.HWindow), -1);

    bool descending = false;
    r.ShowSortColumn(1, true);
    EXPECT_EQ(seams::sortColumnShown(r.HWindow, &descending), 1);
    EXPECT_TRUE(descending);
    r.ShowSortColumn(-1, false);
    EXPECT_EQ(seams::sortColumnShown(r.HWindow), -1);
}

// The keyboard reaches each column's order as a click on its heading does:
// the Menu key or Shift+F10 offers them, the order shown checked.
TEST_F(Controls, TheKeyboardOffersTheOrdersOfAReportListsColumns) {
    ControlsWindow* w = makeWindow();
    ASSERT_NE(w, nullptr);
    TListView& r = *w->report;
    r.SetRows({{"b", "1"}, {"a", "2"}});
    SetFocus(r.HWindow);
    struct Case { WPARAM key; unsigned modifiers; int shown; const char* chosen; int reported; };
    const Case cases[] = {
        {VK_APPS, 0, -1, "Sort by &Size", 1},
        {VK_F10, FSHIFT, 1, "Sort by &Title", 0},
        {VK_F10, FSHIFT, 0, "Sort by &Title", 0},   // again: the program reverses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        r.ShowSortColumn(c.shown, false);
        w->reports.clear();
        seams::pressKey(r.HWindow, c.key, c.modifiers);
        const std::vector<seams::MenuItemView> offered = seams::popupMenu();
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[0].label, "Sort by &Title");
        EXPECT_EQ(offered[1].label, "Sort by &Size");
        EXPECT_EQ(offered[0].checked, c.shown == 0);
        EXPECT_EQ(offered[1].checked, c.shown == 1);
        EXPECT_TRUE(seams::choosePopupItem(c.chosen));
        seams::runPending();
        EXPECT_TRUE(seams::popupMenu().empty());
        const std::vector<std::pair<WORD, int>> seen = {{LVN_COLUMNCLICK, c.reported}};
        EXPECT_EQ(w->reports, seen);
    }
    // F10 alone and other keys are the list's own.
    w->reports.clear();
    seams::pressKey(r.HWindow, VK_F10);
    seams::pressKey(r.HWindow, VK_DOWN);
    EXPECT_TRUE(seams::popupMenu().empty());
    EXPECT_TRUE(w->reports.empty());
}

// A list whose order is its own offers none: no heading is a button.
TEST_F(Controls, AReportListWithoutSortHeadingsOffersNoOrder) {
    ControlsWindow* w = makeWindow(LVS_NOSORTHEADER);
    ASSERT_NE(w, nullptr);
    TListView& r = *w->report;
    r.SetRows({{"a", "1"}});
    SetFocus(r.HWindow);
    seams::clickColumnHeader(r.HWindow, 1);
    seams::pressKey(r.HWindow, VK_APPS);
    EXPECT_TRUE(seams::popupMenu().empty());
    EXPECT_TRUE(w->reports.empty());
}

TEST_F(Controls, AColumnTooNarrowForItsTitleWidensSoTheTitleAndItsOrderMarkShowWhole) {
    // A width given in pixels is the least a column gets: a title in a
    // larger font, or beside the order mark, must not be cut off.
    Frame* frame = makeFrame();
    auto* window = new Window(journal, "window", frame, "Narrow");
    auto* report = new TListView(window, 3, 0, 0, 400, 100);
    report->AddColumn("Downloads", 20);
    report->AddColumn("Size", 300);
    report->AddColumn("Yours", 0);
    ASSERT_NE(app->MakeWindow(window), nullptr);
    seams::runPending();
    struct Case { int sortColumn; bool descending; };
    const Case cases[] = {{-1, false}, {0, true}, {0, false}, {1, true}, {-1, false}};
    for (const Case& c : cases) {
        report->ShowSortColumn(c.sortColumn, c.descending);
        for (int column = 0; column < 2; ++column)
            EXPECT_TRUE(seams::headingFits(report->HWindow, column)) << c.sortColumn << " column " << column;
    }
}

TEST_F(Controls, KeysInTheControlsReachTheirObjectsFirst) {
    Frame* frame = makeFrame();
    auto* window = new Window(journal, "window", frame, "Keys");
    auto* edit = new Reporting<TEdit>(journal, "edit", window, 1, "", 0, 0, 100, 20);
    auto* report = new Reporting<TListView>(journal, "report", window, 2, 0, 30, 100, 100);
    report->AddColumn("Only", 0);
    ASSERT_NE(app->MakeWindow(window), nullptr);
    seams::runPending();
    report->SetRows({{"one"}, {"two"}});
    take();
    seams::pressKey(edit->HWindow, VK_DOWN);
    seams::pressKey(report->HWindow, VK_RETURN);
    seams::pressKey(report->HWindow, VK_ESCAPE);
    EXPECT_TRUE(sequenceIs(take(), {"edit key 40", "report key 13", "report key 27"}));
}

}  // namespace
