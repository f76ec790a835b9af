#pragma once
#include <functional>
#include <string>
#include <vector>
#include "framework/testing/AnswerSeams.h"
#include "framework/testing/FolderSeams.h"
#include "framework/Driver.h"

// The back end the test library installs in place of the window system's:
// it records boxes and help requests, answers them and modal dialogs when a
// test asks it to, runs a test clock, refuses timers and window creations on
// request, reports a chosen screen size and answers the folder chooser.
// What a test leaves open goes to the window system's back end.
class TestDriver : public layer::Driver {
public:
    static TestDriver& installed();   // installs it on first use

    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
    int runDialog(TWindowsObject& dialog) override;
    DWORD tickCount() override;
    DWORD coarseTickCount() override;   // the test clock, read as tickCount() reads it
    void waitUntilTick(DWORD deadline) override;
    bool timerAllowed() override;
    bool windowAllowed() override;
    bool openHelp(HWND owner, const std::string& file, UINT command, DWORD data) override;
    std::vector<std::string> helpFolders() override;
    void screenSize(int& width, int& height) override;
    bool chooseFolder(HWND owner, const std::string& caption, const std::string& start,
                      std::string& folder) override;

    // What the seams set; reset() clears it for the next test.
    struct State {
        seams::BoxAnswer boxAnswer;
        std::vector<seams::BoxRecord> boxes;
        seams::DialogAnswer dialogAnswer;
        bool testClock = false;
        DWORD clock = 0;
        DWORD stepPerRead = 0;   // the test clock moves on by this at each reading
        std::function<void(DWORD)> onWait;
        int refuseTimers = 0;
        int failCreations = 0;
        std::function<bool(const seams::HelpRecord&)> helpHandler;
        std::vector<seams::HelpRecord> helps;
        int screenWidth = 0, screenHeight = 0;
        bool helpFoldersSet = false;
        std::vector<std::string> helpFolders;
        seams::FolderAnswer folderAnswer;
        std::vector<seams::FolderRequest> folderRequests;
    };
    State state;
    void reset() { state = State{}; }

private:
    TestDriver() = default;
};
