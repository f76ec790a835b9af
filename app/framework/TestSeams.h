#pragma once
// What a test can put in place of the user and the clock. Every modal box and
// dialog, every timer request and every wait goes through these.
#include <functional>
#include <string>
#include <vector>
#include "Win.h"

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
void doubleClickLine(HWND listBox, int index);
void clickButton(HWND dialog, int id);

// Serves everything waiting in the queue (input, painting, posted messages)
// as the message loop would, without waiting; deferred deletions included.
void runPending();

// Forgets every window, message and seam, for the next test.
void reset();

}  // namespace seams
