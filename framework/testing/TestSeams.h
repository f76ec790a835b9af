#pragma once
// What a test can put in place of the user and the clock. Every modal box and
// dialog, every timer request and every wait goes through these.
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "framework/Win.h"

class TWindowsObject;

namespace seams {

struct BoxRecord {
    HWND owner;
    std::string text;
    std::string caption;   // as shown ("Error" when none was given)
    UINT style;
};

// Answers message boxes instead of the user; each shown box is recorded.
using BoxAnswer = std::function<int(const BoxRecord&)>;
void answerBoxes(BoxAnswer answer);             // empty function: real boxes again
const std::vector<BoxRecord>& boxesShown();
void clearBoxesShown();

// Answers modal dialogs: called once the dialog is set up, with its items in
// place (a test may set their texts); returns the id that ends it.
using DialogAnswer = std::function<int(TWindowsObject& dialog)>;
void answerDialogs(DialogAnswer answer);        // empty function: run them for real

// A test clock: GetTickCount() reads it and WaitUntilTick() moves it to the
// deadline at once, calling onWait(deadline) first.
void useTestClock(DWORD start, std::function<void(DWORD deadline)> onWait = {});
void advanceTestClock(DWORD ms);
// The test clock moves on by ms each time it is read, as time passes while
// the program works (0: it stands still between waits).
void advanceTestClockOnRead(DWORD ms);
void useRealClock();

// The next n timer requests are refused; the next n element creations fail.
void refuseTimers(int n);
void failCreations(int n);

// Help requests, recorded; when a handler is set the viewer is not opened.
struct HelpRecord { HWND owner; std::string file; UINT command; DWORD data; };
void answerHelp(std::function<bool(const HelpRecord&)> handler);
const std::vector<HelpRecord>& helpShown();

// The screen size that GetSystemMetrics reports (0, 0: the real screen).
void setScreenSize(int width, int height);

// Real input, delivered through the window system as a user would give it.
void pressKey(HWND target, WPARAM virtualKey);
// Modifiers held with a key: FSHIFT, FCONTROL, FALT (as accelerators name them).
void pressKey(HWND target, WPARAM virtualKey, unsigned modifiers);
// A key typed where the window system sends it: to the widget that has the
// keyboard focus, else to the active window, else to the main window.
void typeKey(WPARAM virtualKey, unsigned modifiers = 0);
void doubleClickLine(HWND listBox, int index);
void clickButton(HWND dialog, int id);

// A click on the title bar of a child window of the frame, as the user gives it.
void clickTitleBar(HWND child);

// The tooltip a window shows when the mouse rests on it ("" when none).
std::string hoverToolTip(HWND window);

// What reached the screen: each paint of a window from the moment recording
// starts, with the text a static text showed then (empty for other windows).
struct PaintRecord {
    HWND window;      // the window or dialog item painted
    int controlId;    // its control id (0 for windows)
    std::string text;
};
void recordPaints(bool on);
const std::vector<PaintRecord>& paintsRecorded();

// A title-bar close, as the user gives it.
void closeByUser(HWND window);

// The menu bar of a frame as the user sees it (the child-window list made as
// on opening its pop-up), and choosing from it.
struct MenuItemView {
    std::string label;        // as written, "&" included, without the shortcut text
    std::string shortcut;     // the text after the tab
    int id = 0;               // command id; 0 for pop-ups, separators and child entries
    bool separator = false;
    bool checked = false;
    HWND child = 0;           // a child-window entry: that window
    std::vector<MenuItemView> items;   // a pop-up's items
};
struct MenuBarView {
    std::vector<MenuItemView> left;    // in order from the left
    std::vector<MenuItemView> right;   // the pop-ups standing at the right end
};
MenuBarView menuBar(HWND frame);
bool chooseMenuItem(HWND frame, int commandId);   // false when no such item or the bar is disabled
bool chooseChildWindow(HWND frame, HWND child);

// What a window shows (UTF-8): its caption or text, a list line, its font.
std::string shownText(HWND window);
std::string shownLine(HWND listBox, int index);
struct FontView {
    std::string family;
    int pixelHeight = 0;
    bool bold = false;
    bool fixedPitch = false;
};
FontView fontOf(HWND window);
bool fontHandleValid(HFONT font);       // made and not deleted
// The list's horizontal scroll range in pixels (0: no scrolling); whether
// the bar is shown once the list is on screen.
int horizontalScrollRange(HWND listBox);
bool horizontalScrollBarShown(HWND listBox);
// The first line a list shows, and how many lines it shows whole.
int topLine(HWND listBox);
int linesShown(HWND listBox);

// The help viewer's window.
struct HelpViewerView {
    bool open = false;
    std::string caption;
    std::string page;    // the help file's path, or "help on help"
    std::string title;   // the shown page's document title
    std::string topic;   // the anchor it was opened at; empty at the file's start
    int scrolled = 0;    // how far down the page it stands, in pixels
    bool keysScroll = false;   // the text has the keyboard focus
};
HelpViewerView helpViewer();
// Where WinHelp looks for help files instead of beside the program and in
// the data folder.
void setHelpFolders(std::vector<std::string> folders);

// A quit message dispatched outside the main loop (e.g. by runPending).
std::optional<int> quitRequested();

// Serves everything waiting in the queue (input, painting, posted messages)
// as the message loop would, without waiting; deferred deletions included.
void runPending();

// Forgets every window, message and seam, for the next test.
void reset();

}  // namespace seams
