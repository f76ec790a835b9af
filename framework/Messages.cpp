// The message queue, the dispatch scopes and the deferred deletion of
// destroyed window objects.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include "Element.h"
#include "TApplication.h"

namespace layer {
namespace {

const QEvent::Type kWake = QEvent::Type(QEvent::User + 1);

std::deque<MSG> fifo;
bool wakePosted = false;
int depth = 0;
int pumpDepth = 0;
std::optional<int> pendingQuit;      // taken inside a pump; posted again afterwards
std::vector<TWindowsObject*> deletionQueue;
bool flushing = false;

struct NativeFrame {
    TWindowsObject* object;
    UINT message;
    bool wanted;
};
std::vector<NativeFrame> nativeFrames;
const QEvent* nativeKey = nullptr;   // a key event on its way to the native handling

unsigned modifierFlags(Qt::KeyboardModifiers held) {
    unsigned flags = 0;
    if (held & Qt::ShiftModifier) flags |= FSHIFT;
    if (held & Qt::ControlModifier) flags |= FCONTROL;
    if (held & Qt::AltModifier) flags |= FALT;
    return flags;
}

// A key pressed in a modal dialog or box: the windows behind it are out of reach.
bool insideModal(QWidget* widget) {
    if (QApplication::activeModalWidget()) return true;
    Element* e = elementOfWidget(widget->window());
    auto* state = e ? static_cast<ElementState*>(e) : nullptr;
    return state && state->modal && !state->modalEnded;
}

// The main window's accelerators, from any window of the program.
bool translateAccelerator(QWidget* widget, WPARAM vk, unsigned held) {
    TApplication* app = GetApplicationObject();
    if (!app || !app->MainWindow || !IsWindow(app->MainWindow->HWindow)) return false;
    const AcceleratorTemplate* table = AcceleratorsOf(app->HAccTable);
    if (!table) return false;
    const bool modal = insideModal(widget);
    for (const AccelTemplate& k : table->keys) {
        if (k.key != vk || (k.flags & (FSHIFT | FCONTROL | FALT)) != held) continue;
        if (modal && !k.whileModal) return false;
        dispatchTo(app->MainWindow, CM_FIRST + WORD(k.id), WPARAM(k.id), MAKELONG(0, 1));
        return true;
    }
    return false;
}

// The multiple-document system keys, inside a frame's own window: Ctrl+F4
// closes the active child as its close box does; Ctrl+F6 and Ctrl+Tab go to
// the next child, with Shift to the one before.
bool translateSystemKeys(QWidget* widget, WPARAM vk, unsigned held) {
    if ((held & FCONTROL) == 0 || (held & FALT) != 0) return false;
    Element* e = elementOfWidget(widget->window());
    auto* frame = e && e->kind == Kind::Frame ? static_cast<ElementState*>(e) : nullptr;
    if (!frame || !frame->area || !frame->outer || !frame->outer->isEnabled()) return false;
    QMdiArea* area = frame->area;
    if (vk == VK_F4 && !(held & FSHIFT)) {
        if (Element* child = elementOfWidget(area->activeSubWindow())) closeRequested(child->hwnd);
        return true;
    }
    if (vk != VK_F6 && vk != VK_TAB) return false;
    if (held & FSHIFT) area->activatePreviousSubWindow();
    else area->activateNextSubWindow();
    // A child whose activation put the focus nowhere of its own still takes the keys.
    focusChild(area->activeSubWindow());
    return true;
}

// Receives the wake events and watches key presses on their way to widgets.
class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == kWake) {
            serveWake();
            return true;
        }
        return QObject::event(e);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType() || e == nativeKey)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isEnabled()) return false;
        if (qobject_cast<QMenu*>(widget->window()) || qobject_cast<QMenuBar*>(widget)) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        WPARAM vk = virtualKeyOf(key->key());
        if (vk == 0) return false;
        // The loop's pre-processing comes before the window that has the focus.
        const unsigned held = modifierFlags(key->modifiers());
        if (translateAccelerator(widget, vk, held) || translateSystemKeys(widget, vk, held)) {
            e->accept();
            return true;
        }
        TWindowsObject* target = objectOfWidget(widget);
        if (!target) return false;
        Element* element = find(target->HWindow);
        if (!element || !element->outer || element->outer->window() != widget->window()) return false;
        HWND handle = target->HWindow;
        LPARAM flags = key->isAutoRepeat() ? LPARAM(1 | (1 << 30)) : 1;
        bool wanted = dispatchNative(target, WM_KEYDOWN, vk, flags);
        if (wanted && IsWindow(handle)) {
            // The native handling, propagation to the parents included, runs on
            // a copy that this filter lets pass.
            std::unique_ptr<QEvent> copy(key->clone());
            const QEvent* outerKey = nativeKey;
            nativeKey = copy.get();
            QCoreApplication::sendEvent(widget, copy.get());
            nativeKey = outerKey;
        }
        e->accept();   // the original goes no further
        return true;
    }
};

Dispatcher* dispatcher() {
    static Dispatcher* d = nullptr;
    if (!d) {
        ensureWindowSystem();
        d = new Dispatcher;
        qApp->installEventFilter(d);
    }
    return d;
}

}  // namespace

void installDispatcher(bool again) {
    Dispatcher* d = dispatcher();
    if (!again) return;
    qApp->removeEventFilter(d);
    qApp->installEventFilter(d);
}

DispatchScope::DispatchScope() { ++depth; }

DispatchScope::~DispatchScope() {
    if (--depth > 0) return;
    flushDeletions();
    if (pendingQuit) {
        // Back where it stood: ahead of whatever was posted after it was taken.
        fifo.push_front(MSG{0, WM_QUIT, WPARAM(*pendingQuit), LPARAM(*pendingQuit)});
        pendingQuit.reset();
    }
    ensureWake();
}


bool dispatching() { return depth > 0; }

LRESULT dispatchTo(TWindowsObject* object, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!object) return 0;
    DispatchScope scope;
    TMessage msg{object->HWindow, message, wParam, lParam, 0};
    object->Dispatch(msg);
    return msg.Result;
}

bool dispatchNative(TWindowsObject* object, UINT message, WPARAM wParam, LPARAM lParam) {
    nativeFrames.push_back({object, message, false});
    dispatchTo(object, message, wParam, lParam);
    bool wanted = nativeFrames.back().wanted;
    nativeFrames.pop_back();
    return wanted;
}

void noteDefaultWanted(TWindowsObject* object, UINT message) {
    if (!nativeFrames.empty() && nativeFrames.back().object == object &&
        nativeFrames.back().message == message)
        nativeFrames.back().wanted = true;
}

void queueDeletion(TWindowsObject* object) {
    if (!isQueuedForDeletion(object)) deletionQueue.push_back(object);
}

bool isQueuedForDeletion(const TWindowsObject* object) {
    for (auto* o : deletionQueue)
        if (o == object) return true;
    return false;
}

void forgetQueued(const TWindowsObject* object) {
    for (auto*& o : deletionQueue)
        if (o == object) o = nullptr;
}

void flushDeletions() {
    if (flushing) return;
    flushing = true;
    // Deleting an object may destroy further windows; they join the queue.
    for (std::size_t i = 0; i < deletionQueue.size(); ++i) {
        TWindowsObject* o = deletionQueue[i];
        if (!o) continue;
        deletionQueue[i] = nullptr;
        delete o;
    }
    deletionQueue.clear();
    flushing = false;
}

void ensureWake() {
    if (wakePosted || fifo.empty() || !QCoreApplication::instance()) return;
    wakePosted = true;
    QCoreApplication::postEvent(dispatcher(), new QEvent(kWake));
}

namespace {
int windowSystemDepth = 0;
std::vector<HWND> deferredSizeChecks;
}  // namespace

bool windowSystemOnly() { return windowSystemDepth > 0; }

void deferSizeCheck(HWND hwnd) {
    if (std::find(deferredSizeChecks.begin(), deferredSizeChecks.end(), hwnd) == deferredSizeChecks.end())
        deferredSizeChecks.push_back(hwnd);
}

void exposeNow(QWidget* window) {
    if (!window || !window->isVisible() || window->testAttribute(Qt::WA_Mapped)) return;
    ++pumpDepth;
    ++windowSystemDepth;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    QPointer<QWidget> guard(window);
    while (guard && guard->isVisible() && !guard->testAttribute(Qt::WA_Mapped) &&
           std::chrono::steady_clock::now() < giveUp) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (guard && !guard->testAttribute(Qt::WA_Mapped))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    --windowSystemDepth;
    --pumpDepth;
    if (windowSystemDepth > 0) return;
    std::vector<HWND> checks;
    checks.swap(deferredSizeChecks);
    for (HWND h : checks)
        if (Element* e = find(h); e && e->widget) widgetResized(e->widget);
    ensureWake();
}

void serveWake() {
    wakePosted = false;
    if (pumpDepth > 0 || fifo.empty()) return;   // a running pump takes the queue itself
    MSG msg = fifo.front();
    fifo.pop_front();
    DispatchMessage(&msg);
    ensureWake();
}

void resetMessages() {
    fifo.clear();
    pendingQuit.reset();
}

LoopState& loopState() {
    static LoopState state;
    return state;
}

}  // namespace layer

using namespace layer;

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != 0 && !IsWindow(hwnd)) return false;
    fifo.push_back(MSG{hwnd, message, wParam, lParam});
    ensureWake();
    return true;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Element* e = find(hwnd);
    if (!e) return 0;
    if (e->object) return dispatchTo(e->object, message, wParam, lParam);
    if (message == WM_SETFONT) applyFont(e, HFONT(wParam), lParam != 0);
    return 0;
}

void PostQuitMessage(int exitCode) {
    fifo.push_back(MSG{0, WM_QUIT, WPARAM(exitCode), LPARAM(exitCode)});
    ensureWake();
}

bool PeekMessage(MSG* msg) {
    ensureWindowSystem();
    dispatcher();
    ++pumpDepth;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --pumpDepth;
    if (fifo.empty()) return false;
    *msg = fifo.front();
    fifo.pop_front();
    ensureWake();
    return true;
}

void TranslateMessage(const MSG*) {
    // Key strokes reach widgets as Qt events with their text already made.
}

void DispatchMessage(const MSG* msg) {
    if (!msg) return;
    if (msg->message == WM_QUIT && msg->hwnd == 0) {
        int code = int(msg->lParam);
        LoopState& loop = loopState();
        if (depth > 0) {
            // Taken from inside a response (a pump): honoured once it has returned.
            pendingQuit = code;
        } else if (loop.running) {
            loop.quit = true;
            loop.code = code;
        } else {
            loop.quitSeen = code;
        }
        return;
    }
    Element* e = find(msg->hwnd);
    if (!e || !e->object) return;   // the window is gone: dropped
    dispatchTo(e->object, msg->message, msg->wParam, msg->lParam);
}
