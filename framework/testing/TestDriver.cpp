/*
 * Puts a test's choices between the layer and the window system. The overrides consult the shared
 * state that the seams fill; where a test has set nothing, calls go on to windowSystemDriver(),
 * except that timers and window creations are simply allowed. The one instance is installed during
 * static initialisation.
 */
#include "TestDriver.h"
#include <cstdint>
#include <cstdlib>
#include "framework/Element.h"

using namespace layer;

TestDriver& TestDriver::installed() {
    static TestDriver* driver = [] {
        auto* d = new TestDriver;   // lives as long as the test program
        installDriver(d);
        return d;
    }();
    return *driver;
}

namespace {

// A test program that links the seams has them from its start, before any
// box can be shown; and it runs without a display unless told otherwise.
const bool kInstalled = [] {
    // The last argument 0 keeps a value already in the environment. Qt reads the variable when the
    // application object is made, so it must be set before that.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestDriver::installed();
    return true;
}();

}  // namespace

int TestDriver::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    seams::BoxRecord record{owner, text, caption, style};
    // Stored before the answer runs, so the answer already finds this box in the list. It is
    // handed the local record, which stays valid if a nested box makes the vector grow.
    state.boxes.push_back(record);
    if (state.boxAnswer) return state.boxAnswer(record);
    return windowSystemDriver().messageBox(owner, text, caption, style);
}

int TestDriver::runDialog(TWindowsObject& dialog) {
    if (!state.dialogAnswer) return windowSystemDriver().runDialog(dialog);
    // Kept because the answer may destroy the dialog; from here on its state is looked up by
    // handle.
    HWND h = dialog.HWindow;
    seams::DialogAnswer answer = state.dialogAnswer;   // the answer may set another
    int id = answer(dialog);
    ElementState* element = stateOf(h);
    if (!element) return IDCANCEL;
    // An answer that did not end the dialog itself is delivered as a command with its id. If the
    // response ends the dialog, modalResult is returned, otherwise the id.
    if (!element->modalEnded) dispatchTo(&dialog, ID_FIRST + WORD(id), WPARAM(id), 0);
    element = stateOf(h);
    if (!element) return id;
    return element->modalEnded ? element->modalResult : id;
}

DWORD TestDriver::tickCount() {
    if (!state.testClock) return windowSystemDriver().tickCount();
    // The reading comes before the step: clock 100 with step 10 reads 100, 110, 120.
    const DWORD now = state.clock;
    state.clock += state.stepPerRead;
    return now;
}

DWORD TestDriver::coarseTickCount() {
    if (!state.testClock) return windowSystemDriver().coarseTickCount();
    return tickCount();
}

void TestDriver::waitUntilTick(DWORD deadline) {
    if (!state.testClock) return windowSystemDriver().waitUntilTick(deadline);
    if (state.onWait) state.onWait(deadline);
    // The signed difference survives wrap-around: from 0xFFFFFFF0 to 0x10 it is 32, so the clock
    // moves. A deadline already passed leaves the clock alone.
    if (std::int32_t(deadline - state.clock) > 0) state.clock = deadline;
}

bool TestDriver::timerAllowed() {
    if (state.refuseTimers == 0) return true;
    --state.refuseTimers;
    return false;
}

bool TestDriver::windowAllowed() {
    if (state.failCreations == 0) return true;
    --state.failCreations;
    return false;
}

bool TestDriver::openHelp(HWND owner, const std::string& file, UINT command, DWORD data) {
    seams::HelpRecord record{owner, file, command, data};
    state.helps.push_back(record);
    if (state.helpHandler) return state.helpHandler(record);
    return windowSystemDriver().openHelp(owner, file, command, data);
}

std::vector<std::string> TestDriver::helpFolders() {
    // A separate flag, so an empty list set by a test still counts as an answer.
    return state.helpFoldersSet ? state.helpFolders : windowSystemDriver().helpFolders();
}

void TestDriver::screenSize(int& width, int& height) {
    width = state.screenWidth;
    height = state.screenHeight;
    if (width > 0 && height > 0) return;
    int realWidth = 0, realHeight = 0;
    windowSystemDriver().screenSize(realWidth, realHeight);
    // The dimensions fall back separately: 640 by 0 gives 640 by the real height.
    if (width <= 0) width = realWidth;
    if (height <= 0) height = realHeight;
}

bool TestDriver::chooseFolder(HWND owner, const std::string& caption, const std::string& start,
                              std::string& folder) {
    if (!state.folderAnswer) return windowSystemDriver().chooseFolder(owner, caption, start, folder);
    const seams::FolderRequest request{owner, caption, start};
    state.folderRequests.push_back(request);
    seams::FolderAnswer answer = state.folderAnswer;   // the answer may set another
    const std::optional<std::string> chosen = answer(request);
    // No value means the user cancelled; folder is left untouched.
    if (!chosen) return false;
    folder = *chosen;
    return true;
}
