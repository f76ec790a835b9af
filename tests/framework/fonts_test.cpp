// Fonts, display contexts and the texts windows show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "LayerHarness.h"

namespace {

using namespace layertest;

// Builds a font request with the fields the tests vary. Family and weight default to 0, which
// leaves the choice to the face name.
LOGFONT request(const char* face, int height, std::uint8_t family = 0, int weight = 0) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = 5;
    font.lfWeight = weight;
    font.lfPitchAndFamily = family;
    // Copies at most one byte less than the field holds, so a long face name is cut.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

TEST_F(Layer, FontRequestsMapToTheNearestFontByTheirIntent) {
    struct Case {
        const char* face;
        std::uint8_t family;
        int weight;
        bool fixedPitch;
        bool bold;
    };
    // A known face name decides before the family: "Courier Bold" with FF_SWISS still gives a
    // fixed pitch, and the word Bold makes it bold although the weight is 0. For an unknown name
    // the family sets the pitch and a weight of 700 makes it bold.
    const Case cases[] = {
        {"Courier Bold (True Type)", 0, 0, true, true},
        {"Courier Bold (True Type)", FF_SWISS, 0, true, true},   // the name's intent first
        {"Courier", 0, 400, true, false},
        {"Helv", 0, 0, false, false},
        {"No Such Face", FF_MODERN, 0, true, false},
        {"No Such Face", FF_SWISS, 700, false, true},
    };
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    for (const Case& c : cases) {
        LOGFONT r = request(c.face, 14, c.family, c.weight);
        HFONT font = CreateFontIndirect(&r);
        ASSERT_NE(font, 0u);
        // The font is read back from the list, so the check covers both the mapping and
        // WM_SETFONT.
        SendMessage(window->list->HWindow, WM_SETFONT, font, 1);
        seams::FontView view = seams::fontOf(window->list->HWindow);
        EXPECT_EQ(view.pixelHeight, 14) << c.face;
        EXPECT_EQ(view.fixedPitch, c.fixedPitch) << c.face << " " << int(c.family);
        EXPECT_EQ(view.bold, c.bold) << c.face << " " << c.weight;
    }
}

// The list must keep what it needs of the font when WM_SETFONT arrives, since the handle may be
// deleted right after.
TEST_F(Layer, AFontDeletedWhileAListUsesItStaysWithTheList) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    LOGFONT big = request("Courier", 20);
    HFONT font = CreateFontIndirect(&big);
    SendMessage(window->list->HWindow, WM_SETFONT, font, 0);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(seams::fontHandleValid(font));
    // A second deletion of the same handle is refused, which shows that the handle was really
    // given up.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(seams::fontOf(window->list->HWindow).pixelHeight, 20);
    // A dead handle changes nothing.
    SendMessage(window->list->HWindow, WM_SETFONT, font, 0);
    // The list keeps its 20 pixels rather than falling back to a default font.
    EXPECT_EQ(seams::fontOf(window->list->HWindow).pixelHeight, 20);
}

TEST_F(Layer, AWindowsDisplayContextMeasuresWithTheWindowsOwnFont) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    LOGFONT small = request("Courier", 10), big = request("Courier", 24);
    HFONT smallFont = CreateFontIndirect(&small), bigFont = CreateFontIndirect(&big);
    SendMessage(window->list->HWindow, WM_SETFONT, bigFont, 0);

    // No font is selected into the context before measuring, so the first results come from the
    // list's own font of 24.
    HDC dc = GetDC(window->list->HWindow);
    ASSERT_NE(dc, 0u);
    TEXTMETRIC bigMetrics;
    ASSERT_TRUE(GetTextMetrics(dc, &bigMetrics));
    // The extent packs two values in one DWORD: width in the low word, height in the high word.
    const DWORD wide = GetTextExtent(dc, "abcdef", 6);
    EXPECT_EQ(HIWORD(wide), bigMetrics.tmHeight);
    EXPECT_EQ(GetTextExtent(dc, "abcdef\n", 7), wide);   // a line end takes no room
    EXPECT_EQ(GetTextExtent(dc, "abcdefgh", 6), wide);   // the count is what counts
    // A count of -1 measures up to the closing zero, here twelve letters against six.
    EXPECT_GT(LOWORD(GetTextExtent(dc, "abcdefabcdef", -1)), LOWORD(wide));

    // SelectObject gives back the font it replaces, which proves that the window's font was the
    // one selected at the start.
    EXPECT_EQ(SelectObject(dc, smallFont), bigFont);
    TEXTMETRIC smallMetrics;
    GetTextMetrics(dc, &smallMetrics);
    EXPECT_LT(smallMetrics.tmHeight, bigMetrics.tmHeight);
    EXPECT_LT(LOWORD(GetTextExtent(dc, "abcdef", 6)), LOWORD(wide));
    EXPECT_GT(smallMetrics.tmAveCharWidth, 0);
    EXPECT_EQ(ReleaseDC(window->list->HWindow, dc), 1);
    // After its release the context is dead, and measuring with it fails.
    EXPECT_FALSE(GetTextMetrics(dc, &smallMetrics));
}

TEST_F(Layer, TextsKeepTheirBytesAndShowDecodedWithoutControlCharacters) {
    struct Case {
        const char* bytes;
        const char* shown;
    };
    // Valid UTF-8 is shown as it is; the single byte E9 is not valid there and is shown as the
    // same accented letter, which takes two bytes in UTF-8. Line ends vanish from the shown text.
    const Case cases[] = {
        {"Plain", "Plain"},
        {"R\xc3\xa9sum\xc3\xa9", "R\xc3\xa9sum\xc3\xa9"},
        {"R\xe9sum\xe9", "R\xc3\xa9sum\xc3\xa9"},
        {"Title\r\n", "Title"},
        {"", ""},
    };
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "w", frame, "");
    char buffer[64];
    for (const Case& c : cases) {
        window->SetCaption(c.bytes);
        // The length counts the stored bytes, not what is shown: "Title\r\n" gives 7 although five
        // letters appear.
        EXPECT_EQ(GetWindowText(window->HWindow, buffer, sizeof buffer), int(std::strlen(c.bytes)));
        EXPECT_STREQ(buffer, c.bytes);
        EXPECT_EQ(seams::shownText(window->HWindow), c.shown);
        EXPECT_EQ(window->Attr.Title, c.bytes);
    }
    // A buffer of one byte has room for the closing zero alone, so nothing is copied and the
    // length is 0.
    EXPECT_EQ(GetWindowText(window->HWindow, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
