#pragma once
// The back end behind the layer's few decisions that the user, the clock or
// the screen make: a box shown, a dialog run, the clock read and waited on, a
// timer set, a window made, help opened, the screen's size, a folder chosen.
// The window system's back end (QtDriver) is the program's only one; the test library
// installs its own in its place, which answers instead of the user and falls
// back on the window system's for what a test leaves open.
#include <string>
#include <vector>
#include "Win.h"

class TWindowsObject;

namespace layer {

class Driver {
public:
    virtual ~Driver() = default;

    // A message box (caption "Error" when none was given): the id of the
    // button that ended it.
    virtual int messageBox(HWND owner, const std::string& text, const std::string& caption,
                           UINT style) = 0;
    // A modal dialog with its items in place: the id that ended it.
    virtual int runDialog(TWindowsObject& dialog) = 0;

    virtual DWORD tickCount() = 0;
    virtual DWORD coarseTickCount() = 0;
    virtual void waitUntilTick(DWORD deadline) = 0;

    virtual bool timerAllowed() = 0;
    virtual bool windowAllowed() = 0;

    // Opens the help viewer on a help file (or its help on help).
    virtual bool openHelp(HWND owner, const std::string& file, UINT command, DWORD data) = 0;
    // Where a help file named without a folder is looked for.
    virtual std::vector<std::string> helpFolders() = 0;

    virtual void screenSize(int& width, int& height) = 0;

    // The folder chooser: true with folder set when the user chose one.
    virtual bool chooseFolder(HWND owner, const std::string& caption, const std::string& start,
                              std::string& folder) = 0;
};

// The installed back end: the window system's unless another was installed.
Driver& driver();
void installDriver(Driver* driver);   // null: the window system's again
Driver& windowSystemDriver();

}  // namespace layer
