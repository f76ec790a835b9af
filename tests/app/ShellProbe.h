#pragma once
// A harness for the shell's tests: one run of the program with its own settings
// folder, a test clock, recorded boxes and help requests, and a frame that
// reports what its start-up did and hands control to the test once the splash
// has gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/TMainFrame.h"
#include "app/TViewerApp.h"
#include "framework/TApplication.h"
#include "framework/testing/TestSeams.h"
#include "resources/ProgramResources.h"
#include "tests/common/ProgramTest.h"
#include "windows/TIdxWindow.h"

namespace probe {

constexpr DWORD kClockStart = 100000;
constexpr UINT WM_AFTERSPLASH = WM_USER + 300;
constexpr const char* kAppName = "Quorvane catalog viewer";
constexpr const char* kFrameTitle = "Quorvane Catalog viewer";

// The waits that end on a whole second from base; the splash waits in
// between too, to serve input every 50 ms.
inline std::vector<DWORD> wholeSeconds(const std::vector<DWORD>& waits, DWORD base = kClockStart) {
    std::vector<DWORD> whole;
    for (DWORD w : waits)
        if ((w - base) % 1000 == 0) whole.push_back(w);
    return whole;
}

// What one run saw.
struct Record {
    std::vector<DWORD> pumpTicks;   // tick count at each PumpMessages
    std::vector<DWORD> waits;       // deadlines the splash wait slept to
    bool setupDone = false;
    bool indexAtSetup = false;       // the index window existed when set-up ended
    bool frameVisibleAtSetup = true;
    int indexLinesAtSetup = -1;
    HWND frame = 0;
    HWND index = 0;
    HWND splash = 0;
};

struct Script {
    // Called at each wait of the splash, before the clock reaches the deadline.
    std::function<void(DWORD deadline, TMainFrame& frame)> onWait;
    // Called at each pump, before it serves the queue.
    std::function<void()> onPump;
    // Called once the splash has gone; the program ends after it unless it
    // ended the program itself.
    std::function<void(TMainFrame& frame)> afterSplash;
    bool failSplash = false;   // the splash's creation fails
    bool failIndex = false;    // the index window's creation fails
    std::vector<std::string> files;   // the catalog files named at start
};

class ProbeFrame : public TMainFrame {
public:
    ProbeFrame(Record& record, Script& script)
        : TMainFrame(kFrameTitle), record_(record), script_(script) {
        Respond(WM_FIRST + WM_SHOWSPLASH, &ProbeFrame::showSplash);
        Respond(WM_FIRST + WM_AFTERSPLASH, &ProbeFrame::afterSplash);
    }

    void SetupWindow() override {
        if (script_.failIndex) seams::failCreations(1);
        TMainFrame::SetupWindow();
        record_.setupDone = true;
        record_.frame = HWindow;
        record_.indexAtSetup = indexWindow() != nullptr;
        record_.frameVisibleAtSetup = IsWindowVisible(HWindow);
        if (indexWindow() != nullptr) {
            record_.index = indexWindow()->HWindow;
            record_.indexLinesAtSetup = indexWindow()->list->GetCount();
        }
        if (script_.failSplash) seams::failCreations(1);
    }

    void showSplash(RTMessage msg) {
        TMainFrame::WMShowSplash(msg);
        // Put off until set-up is over: it comes again then.
        if (!record_.setupDone && splashHandle() == 0) return;
        record_.splash = splashHandle();
        // Queued behind the splash's own close, so it comes once it has gone.
        PostMessage(HWindow, WM_AFTERSPLASH, 0, 0);
    }

    void afterSplash(RTMessage) {
        if (script_.afterSplash) script_.afterSplash(*this);
        PostQuitMessage(0);
    }

private:
    Record& record_;
    Script& script_;
};

class ProbeApp : public TViewerApp {
public:
    ProbeApp(Record& record, Script& script)
        : TViewerApp(kAppName, nullptr, nullptr, "", SW_SHOWNORMAL), record_(record),
          script_(script) {
        openOnStart(script.files);
    }

    void InitMainWindow() override { MainWindow = new ProbeFrame(record_, script_); }

    void PumpMessages() override {
        record_.pumpTicks.push_back(GetTickCount());
        if (script_.onPump) script_.onPump();
        TViewerApp::PumpMessages();
    }

private:
    Record& record_;
    Script& script_;
};

// Every test: the program's fixture (a fresh layer, a settings folder and a
// home of its own), boxes answered OK and recorded, help requests recorded, a
// 1024 x 768 screen.
class ShellTest : public fixture::ProgramTest {
protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (started) return;
        started = true;
        static char arg0[] = "morlevix-test";
        static char* argv[] = {arg0, nullptr};
        InitWindowSystem(1, argv);
    }

    void SetUp() override {
        fixture::ProgramTest::SetUp();
        seams::setScreenSize(1024, 768);
        seams::answerBoxes([this](const seams::BoxRecord& box) { return answerBox(box); });
        seams::answerHelp([this](const seams::HelpRecord&) { return helpFound_; });
    }

    // The default answer to every box; a test may replace it.
    std::function<int(const seams::BoxRecord&)> boxAnswer = [](const seams::BoxRecord&) {
        return IDOK;
    };

    // One whole run of the program on the test clock; returns its exit status.
    int runProgram(Script& script) {
        seams::useTestClock(kClockStart, [this, &script](DWORD deadline) {
            record.waits.push_back(deadline);
            auto* frame = dynamic_cast<TMainFrame*>(app_->MainWindow);
            if (script.onWait && frame != nullptr) script.onWait(deadline, *frame);
        });
        ProbeApp program(record, script);
        app_ = &program;
        program.Run();
        app_ = nullptr;
        return program.Status;
    }

    // A folder with one valid catalog titled "Sample Utilities", as a
    // directory value (with its trailing separator).
    std::string catalogFolder(const std::string& name = "cats") {
        const auto made = folder(name);
        writeFile(made / "SAMPLE.CAT",
                  "Sample library, captured for this example\n"
                  "LIB 3  \"Sample Utilities\"\n"
                  "Member uploads, newest first\n"
                  "\n"
                  "[12345,678]\n"
                  "SAMPLE.ZIP/archive   Bytes: 24576, Count: 12, 03-Mar-93\n"
                  "Title: Sample utility for testing\n"
                  "\n"
                  "Keywords: SAMPLE UTILITY TEST\n"
                  "A small program that shows how entries\n"
                  "are laid out.\n");
        return made.string() + "/";
    }

    std::vector<seams::BoxRecord> boxesWith(const std::string& text) const {
        std::vector<seams::BoxRecord> found;
        for (const auto& box : seams::boxesShown())
            if (box.text == text) found.push_back(box);
        return found;
    }

    static void command(TMainFrame& frame, int id) {
        TMessage msg;
        msg.Receiver = frame.HWindow;
        msg.Message = CM_FIRST + id;
        frame.Dispatch(msg);
    }

    static int childrenOfClass(TWindowsObject& parent, const std::string& className) {
        int n = 0;
        for (TWindowsObject* child : parent.Children())
            if (className == child->GetClassName()) ++n;
        return n;
    }

    Record record;
    bool helpFound_ = true;

private:
    int answerBox(const seams::BoxRecord& box) { return boxAnswer(box); }
    TApplication* app_ = nullptr;
};

}  // namespace probe
