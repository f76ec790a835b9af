#include "framework/testing/LoopSeams.h"
#include <QCoreApplication>
#include <algorithm>
#include <vector>
#include "framework/Element.h"
#include "framework/TApplication.h"
#include "framework/testing/ReadingSeams.h"
#include "framework/testing/TestDriver.h"

using namespace layer;

namespace seams {

std::optional<int> quitRequested() { return loopState().quitSeen; }

void runPending() {
    ensureWindowSystem();
    MSG msg;
    // A response that posts again and again must not hold a test forever.
    for (int served = 0; served < 1000000; ++served) {
        if (!PeekMessage(&msg)) break;
        DispatchMessage(&msg);
    }
    // Objects and widgets go only from the top: inside a response (a box or
    // dialog answered by the test) their own code may still be running.
    if (dispatching()) return;
    flushDeletions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void reset() {
    ensureWindowSystem();
    recordPaints(false);
    // Every window that is nobody's child, newest first; their children go with them.
    std::vector<HWND> handles = liveHandles();
    std::sort(handles.rbegin(), handles.rend());
    for (HWND h : handles) {
        ElementState* s = stateOf(h);
        if (!s || !s->object) continue;
        TWindowsObject* parent = s->object->Parent;
        if (parent && parent->HWindow) continue;
        DestroyWindow(h);
    }
    flushDeletions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetMessages();
    resetHelp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetFonts();
    TestDriver::installed().reset();
    loopState() = LoopState{};
}

}  // namespace seams
