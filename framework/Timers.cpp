// Window timers and the millisecond clock.
#include <QTimer>
#include "Element.h"

namespace layer {
// A timer may be killed by the response to its own tick: stopped at once,
// deleted once its signal has returned.
void dropTimer(QTimer* timer) {
    timer->stop();
    timer->disconnect();
    timer->deleteLater();
}

void killTimers(ElementState* state) {
    for (auto& [id, timer] : state->timers) dropTimer(timer);
    state->timers.clear();
}

}  // namespace layer

using namespace layer;

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs) {
    if (!driver().timerAllowed()) return 0;
    ElementState* state = stateOf(hwnd);
    if (!state) return 0;
    QTimer*& timer = state->timers[id];
    if (!timer) {
        timer = new QTimer;
        // A tick is a message made when the queue is served, dispatched at once.
        QObject::connect(timer, &QTimer::timeout, [hwnd, id] {
            // A tick that comes while only the window system is served is lost, as ticks are.
            if (windowSystemOnly()) return;
            if (ElementState* s = stateOf(hwnd)) dispatchTo(s->object, WM_TIMER, WPARAM(id), 0);
        });
    }
    timer->start(int(std::max(1u, elapseMs)));
    return id != 0 ? id : 1;
}

bool KillTimer(HWND hwnd, UINT id) {
    ElementState* state = stateOf(hwnd);
    if (!state) return false;
    auto it = state->timers.find(id);
    if (it == state->timers.end()) return false;
    dropTimer(it->second);
    state->timers.erase(it);
    return true;
}

DWORD GetTickCount() { return driver().tickCount(); }

DWORD GetCoarseTickCount() { return driver().coarseTickCount(); }

void WaitUntilTick(DWORD deadline) { driver().waitUntilTick(deadline); }
