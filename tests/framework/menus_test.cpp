// The frame's menu bar, made from its template, and its window pop-up.
#include <gtest/gtest.h>

#include <vector>

#include "LayerHarness.h"

namespace {

using namespace layertest;

TEST_F(Layer, TheMenuBarIsMadeFromItsTemplate) {
    Frame* frame = makeFrame();
    EXPECT_NE(frame->ClientWnd(), 0u);
    EXPECT_NE(frame->ClientWnd(), frame->HWindow);
    seams::MenuBarView bar = seams::menuBar(frame->HWindow);
    ASSERT_EQ(bar.left.size(), 2u);
    EXPECT_EQ(bar.left[0].label, "&File");
    ASSERT_EQ(bar.left[0].items.size(), 3u);
    EXPECT_EQ(bar.left[0].items[0].label, "&Open");
    EXPECT_EQ(bar.left[0].items[0].id, 101);
    EXPECT_TRUE(bar.left[0].items[1].separator);
    EXPECT_EQ(bar.left[0].items[2].label, "E&xit");
    EXPECT_EQ(bar.left[1].label, "&Window");
    // The help pop-up stands at the right end; its shortcut text is only text.
    ASSERT_EQ(bar.right.size(), 1u);
    EXPECT_EQ(bar.right[0].label, "&Help");
    ASSERT_EQ(bar.right[0].items.size(), 2u);
    EXPECT_EQ(bar.right[0].items[0].label, "&Index");
    EXPECT_EQ(bar.right[0].items[0].shortcut, "F1");

    // A maximised child leaves the menu bar as it is.
    Window* child = make<Window>(journal, "child", frame, "Child");
    ShowWindow(child->HWindow, SW_SHOWMAXIMIZED);
    seams::runPending();
    bar = seams::menuBar(frame->HWindow);
    ASSERT_EQ(bar.right.size(), 1u);
    EXPECT_EQ(bar.right[0].label, "&Help");
    EXPECT_EQ(bar.left.size(), 2u);

    EXPECT_TRUE(seams::chooseMenuItem(frame->HWindow, 101));
    EXPECT_TRUE(seams::chooseMenuItem(frame->HWindow, 901));
    EXPECT_TRUE(seams::chooseMenuItem(frame->HWindow, 902));   // no response: nothing happens
    EXPECT_FALSE(seams::chooseMenuItem(frame->HWindow, 555));
    EXPECT_EQ(frame->commands, (std::vector<int>{101, 901}));
}

TEST_F(Layer, TheWindowPopUpListsTheChildrenAndBringsOneBack) {
    Frame* frame = makeFrame();
    Window* one = make<Window>(journal, "one", frame, "Catalogs & more");
    Window* two = make<Window>(journal, "two", frame, "R\xe9sum\xe9");
    Window* hidden = make<Window>(journal, "three", frame, "Hidden");
    ShowWindow(hidden->HWindow, SW_HIDE);
    ShowWindow(one->HWindow, SW_MINIMIZE);
    ShowWindow(two->HWindow, SW_RESTORE);   // brought to the front
    seams::runPending();

    seams::MenuBarView bar = seams::menuBar(frame->HWindow);
    const auto& items = bar.left[1].items;
    ASSERT_EQ(items.size(), 6u);   // its own three, a separator, the two shown children
    EXPECT_TRUE(items[3].separator);
    EXPECT_EQ(items[4].label, "&1 Catalogs && more");
    EXPECT_EQ(items[4].child, one->HWindow);
    EXPECT_FALSE(items[4].checked);
    EXPECT_EQ(items[5].label, "&2 R\xc3\xa9sum\xc3\xa9");
    EXPECT_TRUE(items[5].checked);
    // Opening it again lists the children afresh, not twice.
    EXPECT_EQ(seams::menuBar(frame->HWindow).left[1].items.size(), 6u);

    EXPECT_TRUE(seams::chooseChildWindow(frame->HWindow, one->HWindow));
    seams::runPending();
    EXPECT_FALSE(IsIconic(one->HWindow));
    EXPECT_TRUE(seams::menuBar(frame->HWindow).left[1].items[4].checked);
}

}  // namespace
