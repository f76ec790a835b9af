// Where the program's dialogs stand: at their templates' places, counted in
// dialog units from the client area of the window they belong to.
#include "WindowsHarness.h"
#include "framework/Resources.h"

namespace {

using harness::catalogText;
using harness::entry;

class PlacementTest : public harness::WindowsTest {
protected:
    // Where a dialog of that template must stand over that parent, on the screen.
    static POINT expectedPlace(const char* dialogName, HWND parent) {
        const DialogTemplate* t = FindDialog(dialogName);
        EXPECT_NE(t, nullptr) << dialogName;
        if (!t) return {};
        const RECT units = DialogUnitsToPixels(*t, t->x, t->y, t->cx, t->cy);
        POINT at{units.left, units.top};
        EXPECT_TRUE(ClientToScreen(parent, &at));
        return at;
    }
};

TEST_F(PlacementTest, TheMessageDialogStandsAtItsPlaceOverTheIndexWindow) {
    write("BAD.CAT", "no header line here\r\n");
    RECT shown{};
    POINT expected{-1, -1};
    onDialog = [&](TWindowsObject& dialog) {
        GetWindowRect(dialog.HWindow, &shown);
        expected = expectedPlace("DLG_ERROR", dialog.Parent->HWindow);
    };
    start();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(shown.left, expected.x);
    EXPECT_EQ(shown.top, expected.y);
}

TEST_F(PlacementTest, TheProgressBoxStandsAtItsPlaceOverTheCatalogWindow) {
    write("UTIL.CAT", catalogText("Utilities", {entry("Zip fixer"), entry("Mouse driver")}));
    start();
    index().list->SetSelIndex(0);
    PostMessage(index().HWindow, WM_OPENCATALOG);
    TCatalogWnd* shown = serveUntilFilled("Utilities");
    ASSERT_NE(shown, nullptr);
    const HWND box = shown->progress().box();
    ASSERT_TRUE(IsWindow(box));
    RECT r{};
    GetWindowRect(box, &r);
    const POINT expected = expectedPlace("DLG_BLDINDEX", shown->HWindow);
    EXPECT_EQ(r.left, expected.x);
    EXPECT_EQ(r.top, expected.y);
    // Not where centring over the frame would put it.
    RECT frameRect{};
    GetWindowRect(frameWindow, &frameRect);
    EXPECT_NE(r.left, frameRect.left + (frameRect.right - frameRect.left - (r.right - r.left)) / 2);
}

}  // namespace
