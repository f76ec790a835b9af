#pragma once
// What a test puts in place of the user, the clock and the screen: the
// answers to boxes, dialogs and help requests, each recorded.
#include <functional>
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
// Runs show() with real message boxes, each closed as soon as it is up;
// gives the text each one showed, as the user read it.
std::vector<std::string> textsOfRealBoxes(const std::function<void()>& show);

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

// Where WinHelp looks for help files instead of beside the program and in
// the data folder.
void setHelpFolders(std::vector<std::string> folders);

}  // namespace seams
