// Windows and the frame's children: geometry, show states, activation,
// disabling, and the frame's arrangement of its children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerHarness.h"

namespace {

using namespace layertest;

// Checks what windows report after being moved, shown, hidden, focused, disabled or arranged, in
// their rectangles and states as well as in the journal. The tests act through the window calls,
// or through the seams where a user would act, let seams::runPending() settle the queue, and then
// compare. Geometry comes first: a rectangle given to a window must be read back unchanged, while
// its client area is smaller and is what the size message carries.
TEST_F(Layer, MovedWindowsReportTheRectanglesTheyWereGiven) {
    seams::setScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    Frame* frame = makeFrame(false);
    RECT r;
    // The frame starts at four fifths of the screen, within it.
    GetWindowRect(frame->HWindow, &r);
    // Four fifths of 800 by 600 is 640 by 480.
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    // Hidden first, then shown: a position given before the frame is on screen must be kept as
    // well.
    for (bool shown : {false, true}) {
        if (shown) ShowWindow(frame->HWindow, SW_SHOWNORMAL);
        ASSERT_TRUE(MoveWindow(frame->HWindow, 72, 61, 500, 400, false));
        GetWindowRect(frame->HWindow, &r);
        EXPECT_EQ(r.left, 72) << shown;
        EXPECT_EQ(r.top, 61) << shown;
        EXPECT_EQ(r.right - r.left, 500) << shown;
        EXPECT_EQ(r.bottom - r.top, 400) << shown;
    }
    seams::runPending();
    auto* window = make<ListWindow>(journal, frame);
    take();
    ASSERT_TRUE(MoveWindow(window->HWindow, 10, 20, 300, 200, true));
    seams::runPending();
    GetWindowRect(window->HWindow, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    RECT client;
    GetClientRect(window->HWindow, &client);
    EXPECT_EQ(client.left, 0);
    EXPECT_LT(client.right, 300);   // the child's frame and title are outside its client area
    // One move gives exactly one size message, with the client size and not the 300 by 200 asked
    // for.
    EXPECT_TRUE(sequenceIs(take(), {"window size restored " + std::to_string(client.right) + "x" +
                                    std::to_string(client.bottom)}));
    // A control moves within its parent's client area; sizes never go negative.
    MoveWindow(window->list->HWindow, 10, 10, client.right - 20, client.bottom - 10, true);
    RECT list;
    GetWindowRect(window->list->HWindow, &list);
    RECT windowRect;
    GetWindowRect(window->HWindow, &windowRect);
    EXPECT_EQ(list.right - list.left, client.right - 20);
    EXPECT_EQ(list.bottom - list.top, client.bottom - 10);
    // A layout computed from a very small parent can give such sizes; -20 by -10 becomes 0 by 0,
    // and the list is told so.
    MoveWindow(window->list->HWindow, 10, 10, -20, -10, true);
    GetWindowRect(window->list->HWindow, &list);
    EXPECT_EQ(list.right - list.left, 0);
    EXPECT_TRUE(sequenceIs(take(), {{"list size restored", kAnyDetail}, "list size restored 0x0"}));
}

TEST_F(Layer, ShowStatesOfAChildComeAsSizeMessages) {
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "w", frame, "W");
    const HWND h = window->HWindow;
    struct Case {
        int show;
        bool iconic, visible;
        const char* size;   // the size message's kind, or nullptr for none
    };
    // The rows run in order on one window, each starting from the state the last one left:
    // SW_RESTORE undoes the minimising above it. Hiding and showing change no size and so bring no
    // message.
    const Case cases[] = {
        {SW_MINIMIZE, true, true, "minimized"},
        {SW_RESTORE, false, true, "restored"},
        {SW_SHOWMAXIMIZED, false, true, "maximized"},
        {SW_SHOWNORMAL, false, true, "restored"},
        {SW_HIDE, false, false, nullptr},
        {SW_SHOW, false, true, nullptr},
        {SW_SHOWMINIMIZED, true, true, "minimized"},
        {SW_RESTORE, false, true, "restored"},
    };
    for (const Case& c : cases) {
        take();
        ShowWindow(h, c.show);
        seams::runPending();
        // A minimised window still counts as visible; only SW_HIDE clears that.
        EXPECT_EQ(IsIconic(h), c.iconic) << c.show;
        EXPECT_EQ(IsWindowVisible(h), c.visible) << c.show;
        // An empty sequence demands that nothing at all was noted, not merely no size line.
        const Sequence expected = c.size ? Sequence{{std::string("w size ") + c.size, kAnyDetail}} : Sequence{};
        EXPECT_TRUE(sequenceIs(take(), expected)) << c.show;
    }
    RECT client;
    ShowWindow(h, SW_MINIMIZE);
    GetClientRect(h, &client);
    // While minimised, a window has no client area, so layout code must cope with a width of 0.
    EXPECT_EQ(client.right, 0);
}

TEST_F(Layer, ActivationOfChildrenComesAsActivateMessages) {
    Frame* frame = makeFrame();
    Window* one = make<Window>(journal, "one", frame, "One");
    EXPECT_TRUE(sequenceIs(take(), {"frame setup", {"frame size restored", kAnyDetail}, "one setup",
                                    {"one size restored", kAnyDetail}, "one active"}));
    Window* two = make<Window>(journal, "two", frame, "Two");
    // The old window hears that it is inactive before the new one hears that it is active, so no
    // two are active at once.
    EXPECT_TRUE(sequenceIs(take(), {"two setup", {"two size restored", kAnyDetail}, "one inactive", "two active"}));

    SetFocus(one->HWindow);
    seams::runPending();
    EXPECT_TRUE(sequenceIs(take(), {"two inactive", "one active"}));
    EXPECT_EQ(GetFocus(), one->HWindow);
    (void)two;
}

TEST_F(Layer, ADisabledFrameTakesNoInputButTheDialogsItOwnsDo) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    // Gives the key press and the double click below a line to act on.
    window->list->AddString("line");
    Dialog* splash = make<Dialog>(journal, "splash", frame, "TEST_POPUP");
    // Copied because the Escape key below deletes the dialog object.
    const HWND splashHandle = splash->HWindow;
    take();

    // EnableWindow() returns whether the window was disabled before: false here, true when the
    // frame is enabled again further down.
    EXPECT_FALSE(EnableWindow(frame->HWindow, false));
    EXPECT_FALSE(IsWindowEnabled(frame->HWindow));
    EXPECT_TRUE(IsWindowEnabled(window->HWindow));   // its own state is unchanged
    // Input to the child is stopped by its disabled frame even though the child itself reports
    // being enabled: no selection, no note, no close and no menu command may come of these.
    seams::pressKey(window->list->HWindow, VK_DOWN);
    seams::doubleClickLine(window->list->HWindow, 0);
    seams::closeByUser(window->HWindow);
    seams::closeByUser(frame->HWindow);
    EXPECT_FALSE(seams::chooseMenuItem(frame->HWindow, 101));
    seams::runPending();
    EXPECT_TRUE(sequenceIs(take(), {}));
    EXPECT_EQ(window->list->GetSelIndex(), LB_ERR);
    EXPECT_TRUE(window->notes.empty());

    // The dialog is owned by the frame but still takes keys, so a user can leave it while the
    // frame is disabled.
    seams::pressKey(splashHandle, VK_ESCAPE);
    seams::runPending();
    EXPECT_FALSE(IsWindow(splashHandle));
    EXPECT_TRUE(sequenceIs(take(), {"splash key 27", "splash destroy", "splash deleted"}));
    EXPECT_TRUE(EnableWindow(frame->HWindow, true));
    const HWND windowHandle = window->HWindow;
    seams::closeByUser(windowHandle);
    EXPECT_FALSE(IsWindow(windowHandle));
    // Both windows are destroyed within the close handler, and both objects are deleted only after
    // it has returned.
    EXPECT_TRUE(sequenceIs(take(), {"window close", "list destroy", "window destroy", "window close returned",
                                    "list deleted", "window deleted"}));
}

TEST_F(Layer, AChildActiveWhenDisabledIsActiveAgainWhenEnabled) {
    Frame* frame = makeFrame();
    Window* one = make<Window>(journal, "one", frame, "One");
    Window* two = make<Window>(journal, "two", frame, "Two");
    seams::runPending();
    ASSERT_EQ(GetFocus(), two->HWindow);
    // A window busy with a long task disables itself and enables itself again.
    EnableWindow(two->HWindow, false);
    // Lets whatever the disabling does to the activation settle first; enabling must then bring
    // back "two" and not leave "one" active.
    seams::runPending();
    EnableWindow(two->HWindow, true);
    seams::runPending();
    EXPECT_EQ(GetFocus(), two->HWindow);
    (void)one;
}

TEST_F(Layer, TheFrameTilesCascadesAndArrangesItsChildren) {
    Frame* frame = makeFrame();
    std::vector<Window*> children;
    for (const char* name : {"a", "b", "c"}) children.push_back(make<Window>(journal, name, frame, name));
    auto rectOf = [](Window* w) {
        RECT r;
        GetWindowRect(w->HWindow, &r);
        return r;
    };
    // Right and bottom edges are exclusive, so tiles that merely touch don't overlap: one ending
    // at 100 and one starting at 100 are apart.
    auto overlap = [](const RECT& p, const RECT& q) {
        return p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
    };
    // Chosen as a menu command, so the path from the menu to the frame's arranging is covered too.
    seams::chooseMenuItem(frame->HWindow, CM_TILECHILDREN);
    seams::runPending();
    // Compares each pair once: 0 with 1, 0 with 2, 1 with 2.
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t j = i + 1; j < children.size(); ++j)
            EXPECT_FALSE(overlap(rectOf(children[i]), rectOf(children[j]))) << i << " " << j;

    seams::chooseMenuItem(frame->HWindow, CM_CASCADECHILDREN);
    seams::runPending();
    EXPECT_TRUE(overlap(rectOf(children[0]), rectOf(children[1])));
    RECT frameClient;
    GetClientRect(frame->ClientWnd(), &frameClient);
    for (Window* child : children) {
        // Stacked, not shrunk to their title bars: each keeps most of the client area.
        RECT inner;
        GetClientRect(child->HWindow, &inner);
        EXPECT_GE(inner.bottom, frameClient.bottom / 2) << child->HWindow;
        EXPECT_GE(inner.right, frameClient.right / 2) << child->HWindow;
    }
    // Each later child is set further down and to the right, which leaves the earlier ones' title
    // bars in reach.
    EXPECT_LT(rectOf(children[0]).top, rectOf(children[1]).top);
    EXPECT_LT(rectOf(children[1]).left, rectOf(children[2]).left);

    // The middle child stays open, so the icons of the first and third must line up without a gap
    // being needed for it.
    ShowWindow(children[0]->HWindow, SW_MINIMIZE);
    ShowWindow(children[2]->HWindow, SW_MINIMIZE);
    seams::chooseMenuItem(frame->HWindow, CM_ARRANGEICONS);
    seams::runPending();
    RECT client, area;
    GetClientRect(frame->ClientWnd(), &client);
    GetWindowRect(frame->ClientWnd(), &area);
    const RECT a = rectOf(children[0]), c = rectOf(children[2]);
    EXPECT_EQ(a.bottom, c.bottom);
    EXPECT_LE(a.right, c.left);   // side by side, in the order they were made
    // The client area's height is added to the area's top to bring it into the same coordinates as
    // the icon; up to 2 pixels above the bottom edge are let through.
    EXPECT_GE(a.bottom, area.top + client.bottom - 2);
}

}  // namespace
