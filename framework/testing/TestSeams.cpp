/*
 * Lets a test act as the user, the clock and the system around the program. The setters only store
 * answers and counts in the installed TestDriver's state, which its overrides consult when the
 * program asks. Input functions resolve a handle to its widget and send Qt events straight to it,
 * so the responses run before the call returns. Reading functions copy what widgets show into
 * plain values. runPending() serves posted messages, and reset() takes down windows, messages,
 * help, fonts and driver state, in that order, between tests.
 */
#include "TestSeams.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextBrowser>
#include <algorithm>
#include "framework/Element.h"
#include "framework/HelpViewer.h"
#include "framework/LineModel.h"
#include "framework/ListView.h"
#include "InputEvents.h"
#include "TestDriver.h"
#include "framework/TApplication.h"

namespace layer {

HelpViewer* helpViewer();   // Help.cpp

}  // namespace layer

using namespace layer;

namespace seams {
namespace {

// Going through installed() means the driver exists whenever a seam is used.
TestDriver::State& seamState() { return TestDriver::installed().state; }

// A list box's view, merged and laid out as it is before it takes input.
ListView* preparedList(HWND listBox) {
    auto* view = dynamic_cast<ListView*>(widgetOf(listBox));
    // Rows, geometry and scroll ranges are read after this step, so callers should not take the
    // view straight from widgetOf(). Null means the handle is not a list.
    if (view) view->prepareForInput();
    return view;
}

}  // namespace

// An empty function hands boxes back to the window system's driver; boxes are recorded either way.
void answerBoxes(BoxAnswer answer) { seamState().boxAnswer = std::move(answer); }
// This is the live list, not a copy: it grows with later boxes and is emptied by clearBoxesShown()
// and reset().
const std::vector<BoxRecord>& boxesShown() { return seamState().boxes; }
void clearBoxesShown() { seamState().boxes.clear(); }

void answerDialogs(DialogAnswer answer) { seamState().dialogAnswer = std::move(answer); }

// Sets the time and the wait callback but keeps any step set by advanceTestClockOnRead(), so the
// two can be called in either order.
void useTestClock(DWORD start, std::function<void(DWORD deadline)> onWait) {
    seamState().testClock = true;
    seamState().clock = start;
    seamState().onWait = std::move(onWait);
}
void advanceTestClock(DWORD ms) { seamState().clock += ms; }
void advanceTestClockOnRead(DWORD ms) { seamState().stepPerRead = ms; }
// The clock value and the step per reading stay stored; they have no effect until the test clock
// is used again.
void useRealClock() {
    seamState().testClock = false;
    seamState().onWait = nullptr;
}

// The driver counts down and allows timers again at exactly 0, so a negative count would keep
// refusing; it is clamped to 0. With 2, the next two requests fail and the third succeeds.
void refuseTimers(int n) { seamState().refuseTimers = std::max(0, n); }
void failCreations(int n) { seamState().failCreations = std::max(0, n); }

void answerHelp(std::function<bool(const HelpRecord&)> handler) { seamState().helpHandler = std::move(handler); }
const std::vector<HelpRecord>& helpShown() { return seamState().helps; }

// A value of 0 or less leaves that dimension to the real screen.
void setScreenSize(int width, int height) {
    seamState().screenWidth = width;
    seamState().screenHeight = height;
}

namespace {

// Turns a virtual key and FSHIFT, FCONTROL and FALT flags into the Qt key events a keyboard would
// make. A null widget or a key without a Qt counterpart sends nothing.
void sendKey(QWidget* w, WPARAM virtualKey, unsigned modifiers) {
    if (!w) return;
    QString text;
    int key = qtKeyOf(virtualKey, &text);
    if (!key) return;
    Qt::KeyboardModifiers held;
    if (modifiers & FSHIFT) held |= Qt::ShiftModifier;
    if (modifiers & FCONTROL) held |= Qt::ControlModifier;
    if (modifiers & FALT) held |= Qt::AltModifier;
    // As a keyboard makes them: Shift+Tab is Qt's back-tab; Ctrl and Alt make no text.
    if (key == Qt::Key_Tab && (modifiers & FSHIFT)) key = Qt::Key_Backtab;
    // With FSHIFT a text "a" goes out as "A"; with FCONTROL or FALT as well, the text is empty and
    // only the key and modifiers tell.
    if (modifiers & (FCONTROL | FALT)) text.clear();
    else if (modifiers & FSHIFT) text = text.toUpper();
    sendKeyEvents(w, key, held, text);
}

}  // namespace

void pressKey(HWND target, WPARAM virtualKey) { sendKey(widgetOf(target), virtualKey, 0); }

void pressKey(HWND target, WPARAM virtualKey, unsigned modifiers) {
    sendKey(widgetOf(target), virtualKey, modifiers);
}

// The key goes where a real one would: to the focus widget, else the active window, else the
// application's main window. If none exists, sendKey() drops it.
void typeKey(WPARAM virtualKey, unsigned modifiers) {
    ensureWindowSystem();
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w)
        if (TApplication* app = GetApplicationObject(); app && app->MainWindow)
            w = widgetOf(app->MainWindow->HWindow);
    sendKey(w, virtualKey, modifiers);
}

void doubleClickLine(HWND listBox, int index) {
    ListView* view = preparedList(listBox);
    if (!view) return;
    QModelIndex item = view->model()->index(index, 0);
    if (!item.isValid()) return;
    // Scrolled into view first, since visualRect() is in viewport coordinates and the click must
    // land inside the viewport.
    view->scrollTo(item);
    sendClick(view->viewport(), view->visualRect(item).center(), true);
}

void clickButton(HWND dialog, int id) {
    // An id that is missing or not a button is ignored, and Qt's click() does nothing on a
    // disabled button.
    if (auto* button = qobject_cast<QAbstractButton*>(widgetOf(GetDlgItem(dialog, id)))) button->click();
}

std::string hoverToolTip(HWND window) {
    QWidget* w = widgetOf(window);
    if (!w) return {};
    QToolTip::hideText();
    // The help event the window system's hover makes, at the window's middle.
    const QPoint at(w->width() / 2, w->height() / 2);
    QHelpEvent hover(QEvent::ToolTip, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &hover);
    // The text is returned as the tip holds it, any markup included.
    const std::string text = QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    QToolTip::hideText();
    return text;
}

namespace {

std::vector<PaintRecord>& paints() {
    // Made on first use and shared by the filter that appends and the function that hands it out.
    static std::vector<PaintRecord> records;
    return records;
}

// Installed on the application object, so it sees events of widgets it was never attached to.
// Returning false lets each event go on to its widget.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        Element* element = elementOfWidget(widget);
        if (!element) return false;
        std::string text;
        // Copied at the paint, so a later change of the label does not alter the record. Widgets
        // other than labels get an empty text.
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text().toStdString();
        paints().push_back({element->hwnd, element->controlId, text});
        return false;
    }
};

}  // namespace

// The filter exists only between an "on" and the next "off". Both clear the list, so read it
// before switching off.
void recordPaints(bool on) {
    ensureWindowSystem();
    static PaintWatch* watch = nullptr;
    if (on && !watch) {
        watch = new PaintWatch;
        qApp->installEventFilter(watch);
    } else if (!on && watch) {
        qApp->removeEventFilter(watch);
        delete watch;
        watch = nullptr;
    }
    paints().clear();
}

const std::vector<PaintRecord>& paintsRecorded() { return paints(); }

void clickTitleBar(HWND child) {
    Element* e = find(child);
    // Works on MDI child windows alone; another window, or an unknown handle, is left without a
    // click.
    auto* sub = e ? qobject_cast<QMdiSubWindow*>(e->outer.data()) : nullptr;
    if (!sub) return;
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    // A third of the way across and half way down the title bar: width 300 and bar height 24 give
    // the point (100, 12).
    const QPointF at(sub->width() / 3.0, height / 2.0);
    const QPointF global = sub->mapToGlobal(at);
    // Focus, press and release each run program code that may delete the window. The guard then
    // turns null and the remaining events are not sent.
    QPointer<QMdiSubWindow> guard(sub);
    // What Qt does for a click of the window system: the focus first, by the
    // clicked widget's focus policy.
    if (sub->focusPolicy() & Qt::ClickFocus) sub->setFocus(Qt::MouseFocusReason);
    if (!guard) return;
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &press);
    if (!guard) return;
    // The released button is named, but the held buttons are already none, as Qt reports a real
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &release);
}

// The program may refuse the close, and nothing is returned about it, so a test must look at the
// window afterwards.
void closeByUser(HWND window) {
    Element* e = find(window);
    if (!e || !e->outer) return;
    // The close the title bar's button asks for, as the window system sends it.
    QCloseEvent close;
    QCoreApplication::sendEvent(e->outer, &close);
}

namespace {

// Copies an action and, by recursion, its whole sub-menu. A property that was never set reads as
// an invalid QVariant, which leaves the id or child at 0.
MenuItemView viewOf(QAction* action) {
    MenuItemView v;
    v.separator = action->isSeparator();
    QString text = action->text();
    int tab = text.indexOf(QLatin1Char('\t'));
    v.label = (tab < 0 ? text : text.left(tab)).toStdString();
    if (tab >= 0) v.shortcut = text.mid(tab + 1).toStdString();
    QVariant id = action->property("morlevixCommand");
    if (id.isValid()) v.id = id.toInt();
    QVariant child = action->property("morlevixChild");
    if (child.isValid()) v.child = child.toUInt();
    v.checked = action->isChecked();
    if (QMenu* menu = action->menu())
        for (QAction* a : menu->actions()) v.items.push_back(viewOf(a));
    return v;
}

QMenuBar* barOf(HWND frame) {
    auto* window = qobject_cast<QMainWindow*>(widgetOf(frame));
    // Null when the handle is not a main window. Qt's menuBar() makes an empty bar if there was
    // none, so a frame without menus gives an empty view.
    return window ? window->menuBar() : nullptr;
}

QAction* findAction(QMenuBar* bar, const std::function<bool(QAction*)>& match) {
    std::vector<QAction*> todo;
    for (QAction* a : bar->actions()) todo.push_back(a);
    // The pop-ups at the right end live in a second menu bar set as corner widget, so they must be
    // added separately.
    if (auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)))
        for (QAction* a : right->actions()) todo.push_back(a);
    while (!todo.empty()) {
        QAction* a = todo.back();
        todo.pop_back();
        if (match(a)) return a;
        if (QMenu* m = a->menu())
            for (QAction* b : m->actions()) todo.push_back(b);
    }
    return nullptr;
}

}  // namespace

MenuBarView menuBar(HWND frame) {
    MenuBarView view;
    QMenuBar* bar = barOf(frame);
    if (!bar) return view;
    if (ElementState* s = stateOf(frame)) refreshChildMenu(s);
    for (QAction* a : bar->actions()) view.left.push_back(viewOf(a));
    if (auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)))
        for (QAction* a : right->actions()) view.right.push_back(viewOf(a));
    return view;
}

bool chooseMenuItem(HWND frame, int commandId) {
    QMenuBar* bar = barOf(frame);
    // A disabled bar refuses every choice, even of an item that is itself enabled.
    if (!bar || !bar->isEnabled()) return false;
    QAction* action = findAction(bar, [commandId](QAction* a) {
        QVariant id = a->property("morlevixCommand");
        return id.isValid() && id.toInt() == commandId;
    });
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

bool chooseChildWindow(HWND frame, HWND child) {
    QMenuBar* bar = barOf(frame);
    if (!bar || !bar->isEnabled()) return false;
    // The child entries are brought up to date before the search, so it does not work on an
    // outdated list.
    if (ElementState* s = stateOf(frame)) refreshChildMenu(s);
    QAction* action = findAction(bar, [child](QAction* a) {
        QVariant h = a->property("morlevixChild");
        return h.isValid() && h.toUInt() == child;
    });
    if (!action) return false;
    action->trigger();
    return true;
}

std::string shownText(HWND window) {
    Element* e = find(window);
    // Done before shown is read, so that the result includes texts still waiting to be displayed.
    showPendingTexts(e);
    return e ? e->shown.toStdString() : std::string();
}

std::string shownLine(HWND listBox, int index) {
    auto* view = dynamic_cast<ListView*>(widgetOf(listBox));
    if (!view) return {};
    view->mergeNow();
    return view->model()->data(view->model()->index(index, 0), Qt::DisplayRole).toString().toStdString();
}

FontView fontOf(HWND window) {
    FontView v;
    QWidget* w = widgetOf(window);
    if (!w) return v;
    QFontInfo info(w->font());
    v.family = info.family().toStdString();
    v.pixelHeight = info.pixelSize();
    v.bold = info.bold();
    v.fixedPitch = info.fixedPitch();
    return v;
}

// Qualified so that it reaches the layer's function and does not recurse.
bool fontHandleValid(HFONT font) { return layer::fontHandleValid(font); }

int horizontalScrollRange(HWND listBox) {
    ListView* view = preparedList(listBox);
    if (!view) return 0;
    return view->horizontalScrollBar()->maximum();
}

int topLine(HWND listBox) {
    ListView* view = preparedList(listBox);
    if (!view) return -1;
    return view->topRow();
}

int linesShown(HWND listBox) {
    ListView* view = preparedList(listBox);
    if (!view) return 0;
    return view->linesPerPage();
}

bool horizontalScrollBarShown(HWND listBox) {
    ListView* view = preparedList(listBox);
    if (!view) return false;
    // The range stands in for the bar's own visibility, which Qt reports as false until the list
    // is on screen.
    return view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
           view->horizontalScrollBar()->maximum() > 0;
}

HelpViewerView helpViewer() {
    HelpViewerView v;
    // The qualification picks the layer's viewer; the bare name would be this very function.
    // Without a viewer the default view says "not open".
    HelpViewer* viewer = layer::helpViewer();
    if (!viewer) return v;
    v.open = viewer->isVisible();
    v.caption = viewer->windowTitle().toStdString();
    v.page = viewer->page().toStdString();
    v.title = viewer->documentTitle().toStdString();
    v.topic = viewer->topic().toStdString();
    v.scrolled = viewer->scrolled();
    v.keysScroll = viewer->textHasFocus();
    return v;
}

void setHelpFolders(std::vector<std::string> folders) {
    seamState().helpFolders = std::move(folders);
    // Marks the list as set, so even an empty one replaces the real folders.
    seamState().helpFoldersSet = true;
}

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
    // deleteLater() objects normally wait for the event loop, so their deletion events are sent
    // here by hand, after flushDeletions() so that objects it posts for deletion go too.
    flushDeletions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Meant to be called between tests. The order matters: windows go while the test's answers and the
// fonts are still in place, and the state they used is cleared afterwards.
void reset() {
    ensureWindowSystem();
    // Stopped first, so paints caused by the teardown are not recorded.
    recordPaints(false);
    // Every window that is nobody's child, newest first; their children go with them.
    std::vector<HWND> handles = liveHandles();
    // Sorting over reverse iterators gives descending order: 3, 7, 5 becomes 7, 5, 3.
    std::sort(handles.rbegin(), handles.rend());
    for (HWND h : handles) {
        // Looked up afresh for each handle, because destroying an earlier window may have taken
        // this one with it.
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
    // A second pass, for objects posted for deletion since the first one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetFonts();
    // Not earlier: a box raised while a window is destroyed still gets the test's answer.
    TestDriver::installed().reset();
    // Last, so a quit noted during the teardown does not carry over into the next test.
    loopState() = LoopState{};
}

}  // namespace seams
