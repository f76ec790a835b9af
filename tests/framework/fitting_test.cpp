// Windows fit the screen and their frame at any scale: a small screen (as a
// large scale factor makes it) leaves room for the frame's title bar, and a
// child asked to be larger than the client area, or placed past its edge,
// stays inside it.
#include <gtest/gtest.h>

#include "LayerHarness.h"

namespace {

using namespace layertest;

TEST_F(Layer, TheFrameLeavesRoomForItsTitleBarOnASmallScreen) {
    seams::setScreenSize(640, 450);
    Frame* frame = makeFrame();
    RECT r;
    ASSERT_TRUE(GetWindowRect(frame->HWindow, &r));
    EXPECT_LE(r.right - r.left, 640);
    EXPECT_LT(r.bottom - r.top, 450);
    seams::setScreenSize(0, 0);
}

TEST_F(Layer, AChildStaysInsideTheClientArea) {
    Frame* frame = makeFrame();
    RECT area;
    ASSERT_TRUE(GetClientRect(frame->ClientWnd(), &area));
    ASSERT_GT(area.right, 100);
    struct Case {
        const char* what;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"wider and taller", -1, -1, area.right * 2, area.bottom * 2},
        {"placed past the right edge", area.right - 50, 0, area.right / 2, area.bottom / 2},
        {"placed past the bottom", 0, area.bottom - 20, area.right / 3, area.bottom / 2},
    };
    for (const Case& c : cases) {
        auto* child = new Window(journal, "child", frame, "Child");
        child->Attr.X = c.x;
        child->Attr.Y = c.y;
        child->Attr.W = c.w;
        child->Attr.H = c.h;
        ASSERT_NE(app->MakeWindow(child), nullptr) << c.what;
        seams::runPending();
        RECT r;
        ASSERT_TRUE(GetWindowRect(child->HWindow, &r)) << c.what;
        POINT corner{0, 0};
        ClientToScreen(frame->ClientWnd(), &corner);
        EXPECT_GE(r.left, corner.x) << c.what;
        EXPECT_GE(r.top, corner.y) << c.what;
        EXPECT_LE(r.right, corner.x + area.right) << c.what;
        EXPECT_LE(r.bottom, corner.y + area.bottom) << c.what;
        // A child that fits keeps the size it asked for.
        if (c.w <= area.right && c.h <= area.bottom) {
            EXPECT_EQ(r.right - r.left, c.w) << c.what;
            EXPECT_EQ(r.bottom - r.top, c.h) << c.what;
        }
        DestroyWindow(child->HWindow);
        seams::runPending();
    }
}

}  // namespace
