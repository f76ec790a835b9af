#pragma once
#include "Driver.h"

// The window system's back end: real boxes and dialogs for the user, the
// steady clock, the help viewer, the primary screen.
class QtDriver : public layer::Driver {
public:
    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
    int runDialog(TWindowsObject& dialog) override;
    DWORD tickCount() override;
    DWORD coarseTickCount() override;
    void waitUntilTick(DWORD deadline) override;
    bool timerAllowed() override { return true; }
    bool windowAllowed() override { return true; }
    bool openHelp(HWND owner, const std::string& file, UINT command, DWORD data) override;
    std::vector<std::string> helpFolders() override;
    void screenSize(int& width, int& height) override;
    bool chooseFolder(HWND owner, const std::string& caption, const std::string& start,
                      std::string& folder) override;
};
