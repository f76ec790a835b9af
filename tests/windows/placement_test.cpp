// Where the program's dialogs stand: at their templates' places, counted in
// dialog units from the client area of the window they belong to, given here
// in pixels.
#include "WindowsHarness.h"
#include <string>

namespace {

using harness::catalogText;
using harness::entry;

// Where the templates put the dialogs, in pixels from the parent's client
// area: the message dialog at (74, 67) dialog units, the progress box at
// (90, 75), a unit being a quarter of the dialog font's average letter width
// and an eighth of its height. Those depend on the font the machine has for
// the templates' "Helv", so there is a row for each font met.
struct Places {
    const char* family;   // as the dialog shows it
    POINT message;
    POINT progress;
};
constexpr Places kPlaces[] = {
    {"Nimbus Sans [urw]", {111, 134}, {135, 150}},   // letters 6 pixels wide on average, 16 high
    {"DejaVu Sans", {130, 109}, {158, 122}},         // 7 and 13
};

class PlacementTest : public harness::WindowsTest {
protected:
    // Where a dialog showing that font must stand over that parent, on the screen.
    static POINT expectedPlace(HWND dialog, POINT Places::*which, HWND parent) {
        const std::string family = seams::fontOf(dialog).family;
        for (const Places& places : kPlaces) {
            if (family != places.family) continue;
            POINT at = places.*which;
            EXPECT_TRUE(ClientToScreen(parent, &at));
            return at;
        }
        ADD_FAILURE() << "no places worked out for dialogs in " << family;
        return {-1, -1};
    }
};

TEST_F(PlacementTest, TheMessageDialogStandsAtItsPlaceOverTheIndexWindow) {
    write("BAD.CAT", "no header line here\r\n");
    RECT shown{};
    POINT expected{-1, -1};
    onDialog = [&](TWindowsObject& dialog) {
        GetWindowRect(dialog.HWindow, &shown);
        expected = expectedPlace(dialog.HWindow, &Places::message, dialog.Parent->HWindow);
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
    const POINT expected = expectedPlace(box, &Places::progress, shown->HWindow);
    EXPECT_EQ(r.left, expected.x);
    EXPECT_EQ(r.top, expected.y);
    // Not where centring over the frame would put it.
    RECT frameRect{};
    GetWindowRect(frameWindow, &frameRect);
    EXPECT_NE(r.left, frameRect.left + (frameRect.right - frameRect.left - (r.right - r.left)) / 2);
}

}  // namespace
