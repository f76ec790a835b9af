#pragma once
// What the windows show: texts, list lines, fonts, scrolling, tooltips, the
// paints that reached the screen and the help viewer.
#include <string>
#include <vector>
#include "framework/Win.h"

namespace seams {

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

}  // namespace seams
