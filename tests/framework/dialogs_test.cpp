// Dialogs made from templates, modal and modeless, their items, their units,
// and the message boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "LayerHarness.h"
#include "framework/TInputDialog.h"
#include "support/Alert.h"

namespace {

using namespace layertest;

// Two failures are tried in turn: a window creation made to fail, then a template name that cannot
// be found. ExecDialog has to delete the object itself in both cases, answer IDCANCEL and show a
// box.
TEST_F(Layer, ADialogThatCannotBeRunEndsWithCancel) {
    Frame* frame = makeFrame();
    // Throws away what making the frame put in the journal, so that the comparison below covers
    // the two dialogs alone.
    take();
    // One failure is armed and the first dialog uses it up, so the second dialog fails by its
    // template name.
    seams::failCreations(1);
    EXPECT_EQ(app->ExecDialog(new Dialog(journal, "dialog", frame, "TEST_POPUP")), IDCANCEL);
    EXPECT_EQ(app->ExecDialog(new Dialog(journal, "missing", frame, "NO_SUCH_TEMPLATE")), IDCANCEL);
    // No setup entry stands before the deletions: neither dialog got as far as SetupWindow.
    EXPECT_TRUE(sequenceIs(take(), {"dialog deleted", "missing deleted"}));
    EXPECT_EQ(seams::boxesShown().size(), 2u);
}

class Input : public Reporting<TInputDialog> {
public:
    // The buffer is handed on by pointer and belongs to the caller, so it has to outlive the
    // dialog. The tests pass a size smaller than the real array to see where the dialog cuts.
    Input(Journal& journal, TWindowsObject* parent, char* buffer, int size)
        : Reporting<TInputDialog>(journal, "input", parent, "Caption", "Prompt", buffer, size) {}
};

// The dialog really runs; the callback takes the user's place, reads what is shown, may change the
// field, and returns the answer with which ExecDialog ends.
TEST_F(Layer, TheInputDialogShowsItsTextsAndOkCopiesTheFieldCutToTheBuffer) {
    struct Case {
        const char* typed;    // nullptr: the field as set up
        int answer;
        int bufferSize;
        const char* result;
    };
    // The size counts the closing zero: a size of 6 leaves 5 bytes, so "abcdefgh" becomes "abcde".
    // Three two-byte letters take 6 bytes; the third would be split at byte 5, so two letters (4
    // bytes) remain. Cancel leaves the buffer as it was, whatever was typed.
    const Case cases[] = {
        {nullptr, IDOK, 32, "old value"},
        {"/new/folder", IDOK, 32, "/new/folder"},
        {"abcdefgh", IDOK, 6, "abcde"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", IDOK, 6, "\xc3\xa9\xc3\xa9"},   // no half character
        {"/changed", IDCANCEL, 32, "old value"},
        {nullptr, IDOK, 6, "old v"},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        char buffer[64] = "old value";
        std::string caption, prompt, field;
        // Set anew for each case, because the callback refers to locals of this round of the loop.
        seams::answerDialogs([&](TWindowsObject& dialog) {
            char text[64];
            GetWindowText(dialog.HWindow, text, sizeof text);
            caption = text;
            // Item 4091 holds the prompt and item 4090 the field for typing; both numbers come
            // from the dialog's own template.
            GetDlgItemText(dialog.HWindow, 4091, text, sizeof text);
            prompt = text;
            GetDlgItemText(dialog.HWindow, 4090, text, sizeof text);
            field = text;
            if (c.typed) SetDlgItemText(dialog.HWindow, 4090, c.typed);
            return c.answer;
        });
        take();
        EXPECT_EQ(app->ExecDialog(new Input(journal, frame, buffer, c.bufferSize)), c.answer);
        EXPECT_STREQ(buffer, c.result) << (c.typed ? c.typed : "(as set up)");
        EXPECT_EQ(caption, "Caption");
        EXPECT_EQ(prompt, "Prompt");
        EXPECT_EQ(field, "old value");   // the field holds the whole text; OK cuts it
        // Order matters here: setup, first size, destroy, then the deletion of the object. The
        // measured size is left open with kAnyDetail. OK and Cancel give the same sequence.
        EXPECT_TRUE(sequenceIs(take(), {"input setup", {"input size restored", kAnyDetail}, "input destroy",
                                        "input deleted"}));
    }
}

// The limit is applied while keys arrive, not just when OK copies the text. Cancel ends the
// dialog, so the field's text is read in the callback before it goes.
TEST_F(Layer, TypingIntoTheInputFieldStopsAtTheBuffersLimit) {
    Frame* frame = makeFrame();
    for (const char* start : {"", "abcdef"}) {
        char buffer[16];
        std::strcpy(buffer, start);
        std::string typed;
        seams::answerDialogs([&](TWindowsObject& dialog) {
            const HWND field = GetDlgItem(dialog.HWindow, 4090);
            // Five presses are two more than a buffer of four can take. The key is given as 'X'
            // and arrives in the field as a small x.
            for (int i = 0; i < 5; ++i) seams::pressKey(field, 'X');
            char text[16];
            GetWindowText(field, text, sizeof text);
            typed = text;
            return IDCANCEL;
        });
        // The array has 16 bytes but the dialog is told 4, so "abcdef" exceeds the dialog's limit
        // without exceeding the array.
        app->ExecDialog(new Input(journal, frame, buffer, 4));
        // Three characters fit a buffer of four; a longer text set up stays whole.
        EXPECT_EQ(typed, *start ? "abcdef" : "xxx") << start;
    }
}

// Each way of ending is tried on a new dialog, and the journal must match exactly, which tells
// apart the ends that pass through WM_CLOSE and those that do not.
TEST_F(Layer, AModelessDialogEndsByItsButtonsKeysOrCloseAndIsDeleted) {
    struct Case {
        const char* how;
        std::function<void(HWND)> end;
        Sequence seen;
    };
    // Buttons and keys end the dialog without a WM_CLOSE. A close destroys the window inside its
    // response, and the object must last until that response has returned, so "deleted" comes
    // after "close returned".
    const Sequence gone{"dialog destroy", "dialog deleted"};
    const Sequence closed{"dialog close", "dialog destroy", "dialog close returned", "dialog deleted"};
    const Case cases[] = {
        {"OK button", [](HWND d) { seams::clickButton(d, IDOK); }, gone},
        {"Cancel button", [](HWND d) { seams::clickButton(d, IDCANCEL); }, gone},
        {"Enter", [](HWND d) { seams::pressKey(d, VK_RETURN); }, {"dialog key 13", "dialog destroy", "dialog deleted"}},
        {"Escape", [](HWND d) { seams::pressKey(d, VK_ESCAPE); }, {"dialog key 27", "dialog destroy", "dialog deleted"}},
        {"posted close", [](HWND d) { PostMessage(d, WM_CLOSE); }, closed},
        {"title-bar close", [](HWND d) { seams::closeByUser(d); }, closed},
    };
    Frame* frame = makeFrame();
    take();
    for (const Case& c : cases) {
        Dialog* dialog = make<Dialog>(journal, "dialog", frame, "TEST_POPUP");
        ASSERT_NE(dialog, nullptr);
        // Kept apart from the object, which is gone by the time the handle is checked again.
        const HWND handle = dialog->HWindow;
        EXPECT_TRUE(IsWindowVisible(handle));   // its template says visible
        // The picture button has no response: clicking it changes nothing.
        seams::clickButton(handle, 100);
        seams::runPending();
        ASSERT_TRUE(IsWindow(handle)) << c.how;
        // Taking the journal here also empties it, so that the next comparison sees just what the
        // ending caused.
        EXPECT_TRUE(sequenceIs(take(), {"dialog setup", {"dialog size restored", kAnyDetail}})) << c.how;
        c.end(handle);
        // The posted close waits in the queue until this call delivers it.
        seams::runPending();
        EXPECT_FALSE(IsWindow(handle)) << c.how;
        EXPECT_TRUE(sequenceIs(take(), c.seen)) << c.how;
    }
}

TEST_F(Layer, DialogItemsTakeTheirTextsAndReturnTheBytesOrWhatWasTyped) {
    Frame* frame = makeFrame();
    Dialog* dialog = make<Dialog>(journal, "dialog", frame, "TEST_POPUP");
    const HWND d = dialog->HWindow;
    char buffer[64];
    // Three letters, the line feed and five letters make 9; the closing zero is not counted.
    EXPECT_EQ(GetDlgItemText(d, 300, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "Two\nlines");
    EXPECT_EQ(seams::shownText(GetDlgItem(d, 300)), "Two\nlines");   // a static breaks lines
    // The byte E9 is not valid UTF-8 here and is shown as an accented e, and the line feed is not
    // drawn. The bytes read back below are still those that were set.
    EXPECT_TRUE(SetDlgItemText(d, 301, "caf\xe9\n"));
    EXPECT_EQ(seams::shownText(GetDlgItem(d, 301)), "caf\xc3\xa9");
    GetDlgItemText(d, 301, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "caf\xe9\n");
    EXPECT_EQ(GetDlgItem(d, 999), 0u);
    EXPECT_FALSE(SetDlgItemText(d, 999, "x"));
    // The buffer still holds the text read from item 301, so the empty string checked next shows
    // that a missing item clears it.
    EXPECT_EQ(GetDlgItemText(d, 999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // The caption of the template, then the program's own.
    GetWindowText(d, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "A popup");
    dialog->SetCaption("Other");
    EXPECT_EQ(seams::shownText(d), "Other");
}

TEST_F(Layer, DialogUnitsFollowTheTemplatesFontAndSizeTheDialog) {
    Frame* frame = makeFrame();
    Dialog* dialog = make<Dialog>(journal, "dialog", frame, "TEST_POPUP");
    // Four units across and eight down make one base cell of the font, so the right and bottom
    // edges are the base sizes in pixels.
    const RECT units = DialogUnitsToPixels(kPopup, 0, 0, 4, 8);
    const int baseX = units.right, baseY = units.bottom;
    EXPECT_GE(baseX, 4);
    EXPECT_GE(baseY, 10);
    RECT client;
    GetClientRect(dialog->HWindow, &client);
    // The template's 160 by 80 units describe the client area; caption and border come on top of
    // it.
    EXPECT_EQ(client.right, DialogUnitsToPixels(kPopup, 0, 0, 160, 80).right);
    EXPECT_EQ(client.bottom, DialogUnitsToPixels(kPopup, 0, 0, 160, 80).bottom);
    // A larger font makes larger units.
    DialogTemplate larger = kPopup;
    // Changes a copy, so the shared template stays as it is for other tests.
    larger.pointSize = 16;
    EXPECT_GT(DialogUnitsToPixels(larger, 0, 0, 4, 8).right, baseX);
    // Controls stand where their units put them.
    RECT dialogRect, okRect;
    GetWindowRect(GetDlgItem(dialog->HWindow, IDOK), &okRect);
    GetWindowRect(dialog->HWindow, &dialogRect);
    // The place and size of the OK button as its template gives them. Widths and heights are
    // compared, since GetWindowRect answers in screen coordinates.
    const RECT ok = DialogUnitsToPixels(kPopup, 4, 50, 32, 20);
    EXPECT_EQ(okRect.right - okRect.left, ok.right - ok.left);
    EXPECT_EQ(okRect.bottom - okRect.top, ok.bottom - ok.top);
}

TEST_F(Layer, AChildStyleDialogIsAPanelInItsParentsClientArea) {
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "window", frame, "Window");
    Dialog* panel = make<Dialog>(journal, "panel", window, "TEST_PANEL");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsWindowVisible(panel->HWindow));
    ASSERT_TRUE(MoveWindow(panel->HWindow, -1, -1, 300, 105, true));
    RECT panelRect, windowRect;
    GetWindowRect(panel->HWindow, &panelRect);
    GetWindowRect(window->HWindow, &windowRect);
    EXPECT_EQ(panelRect.right - panelRect.left, 300);
    // The panel was moved to -1 in its parent's client coordinates, yet its left edge is right of
    // the parent's outer edge, because the parent's frame lies between.
    EXPECT_GT(panelRect.left, windowRect.left);   // inside the child's frame
    // Read-only edits keep their texts; a multi-line one breaks at CR LF only.
    SetDlgItemText(panel->HWindow, 401, "one\r\ntwo\n");
    // The CR LF pair shows as one line break, while the single LF at the end is dropped from the
    // shown text.
    EXPECT_EQ(seams::shownText(GetDlgItem(panel->HWindow, 401)), "one\ntwo");
    // It goes with its parent.
    const HWND panelHandle = panel->HWindow;
    take();
    DestroyWindow(window->HWindow);
    EXPECT_FALSE(IsWindow(panelHandle));
    // Both windows are destroyed, child first, before either object is deleted.
    EXPECT_TRUE(sequenceIs(take(), {"panel destroy", "window destroy", "panel deleted", "window deleted"}));
}

TEST_F(Layer, MessageBoxesAreRecordedWithTheirCaptionAsShown) {
    struct Case {
        const char* caption;
        UINT style;
        const char* shown;
        int answer;
    };
    // A null and an empty caption both come out as "Error"; other captions pass unchanged. The
    // answers differ between rows to show that the box's result reaches the caller.
    const Case cases[] = {
        {nullptr, MB_OK | MB_ICONEXCLAMATION, "Error", IDOK},
        {"", MB_OK | MB_ICONSTOP, "Error", IDOK},
        {"Open catalog file", MB_OK | MB_ICONSTOP, "Open catalog file", IDOK},
        {"Timer", MB_RETRYCANCEL, "Timer", IDRETRY},
        {"Question", MB_YESNO | MB_ICONQUESTION, "Question", IDNO},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        // Without this the count of one checked below would fail from the second case on.
        seams::clearBoxesShown();
        boxAnswer = [&](const seams::BoxRecord&) { return c.answer; };
        EXPECT_EQ(BWCCMessageBox(frame->HWindow, "Text", c.caption, c.style), c.answer);
        ASSERT_EQ(seams::boxesShown().size(), 1u);
        const seams::BoxRecord& box = seams::boxesShown()[0];
        EXPECT_EQ(box.owner, frame->HWindow);
        EXPECT_EQ(box.text, "Text");
        EXPECT_EQ(box.caption, c.shown);
        EXPECT_EQ(box.style, c.style);
    }
    // The support library's alerts come to the same boxes.
    seams::clearBoxesShown();
    alert::show("Error: nope", "FileOf<T>", alert::kIconStop);
    ASSERT_EQ(seams::boxesShown().size(), 1u);
    EXPECT_EQ(seams::boxesShown()[0].caption, "FileOf<T>");
    // An alert is given no window, so its box has owner 0.
    EXPECT_EQ(seams::boxesShown()[0].owner, 0u);
}

// A box names catalogs and files: text that looks like markup shows as it stands.
TEST_F(Layer, AMessageBoxShowsItsTextAsItStands) {
    Frame* frame = makeFrame();
    const char* const texts[] = {
        "<b>BOLD</b> <a href=http://x>link</a>.CAT is not a catalog",
        "<i>slanted",
        "A &amp; B",
        "plain text stays plain",
    };
    for (const char* text : texts) {
        // Runs real boxes instead of the recorded ones and gives back the text each one displayed.
        // Two calls are made inside, so the expected list holds the text twice.
        const std::vector<std::string> shown = seams::textsOfRealBoxes([&] {
            MessageBox(frame->HWindow, text, "Catalog", MB_OK | MB_ICONSTOP);
            BWCCMessageBox(frame->HWindow, text, "Catalog", MB_OK | MB_ICONSTOP);
        });
        EXPECT_EQ(shown, (std::vector<std::string>{text, text})) << text;
    }
}

}  // namespace

