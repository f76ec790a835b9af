/*
 * Turns a test's keys, clicks and closes into Qt events for the widget behind a window handle.
 * Keys from the three entry points meet in sendKey, which translates them and passes them to
 * sendKeyEvents; list clicks go through preparedList and doubleClickRow. Title-bar clicks and
 * closes go to an element's outer widget, as that is what carries the title bar. A handle that
 * leads to no fitting widget is ignored.
 */
#include "framework/testing/InputSeams.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include "framework/Element.h"
#include "framework/ListView.h"
#include "framework/TApplication.h"
#include "framework/testing/InputEvents.h"

using namespace layer;

namespace seams {

namespace {

// Translates a virtual key and the FSHIFT, FCONTROL and FALT bits into Qt's key, modifiers and
// text. A null widget, or a key for which qtKeyOf gives 0, sends nothing.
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
    // Ctrl and Alt are tested before Shift, so Ctrl+Shift with a letter has no text either, not a
    // capital.
    if (modifiers & (FCONTROL | FALT)) text.clear();
    else if (modifiers & FSHIFT) text = text.toUpper();
    sendKeyEvents(w, key, held, text);
}

}  // namespace

void pressKey(HWND target, WPARAM virtualKey) { sendKey(widgetOf(target), virtualKey, 0); }

void pressKey(HWND target, WPARAM virtualKey, unsigned modifiers) {
    sendKey(widgetOf(target), virtualKey, modifiers);
}

void typeKey(WPARAM virtualKey, unsigned modifiers) {
    ensureWindowSystem();
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    // With no focused and no active widget the main window is the last resort; without an
    // application or main window w stays null and sendKey drops the key.
    if (!w)
        if (TApplication* app = GetApplicationObject(); app && app->MainWindow)
            w = widgetOf(app->MainWindow->HWindow);
    sendKey(w, virtualKey, modifiers);
}

void doubleClickLine(HWND listBox, int index) { doubleClickRow(preparedList(listBox), index); }

void clickButton(HWND dialog, int id) {
    // A missing item or one that is no button does nothing, and click() itself ignores a disabled
    // button.
    if (auto* button = qobject_cast<QAbstractButton*>(widgetOf(GetDlgItem(dialog, id)))) button->click();
}

void clickTitleBar(HWND child) {
    Element* e = find(child);
    auto* sub = e ? qobject_cast<QMdiSubWindow*>(e->outer.data()) : nullptr;
    if (!sub) return;
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    // A third of the way across and halfway down the title bar: a window 300 wide with a bar of 24
    // is clicked at (100, 12).
    const QPointF at(sub->width() / 3.0, height / 2.0);
    const QPointF global = sub->mapToGlobal(at);
    QPointer<QMdiSubWindow> guard(sub);
    // What Qt does for a click of the window system: the focus first, by the
    // clicked widget's focus policy.
    if (sub->focusPolicy() & Qt::ClickFocus) sub->setFocus(Qt::MouseFocusReason);
    // Taking the focus can run handlers that destroy the window, as can the press below, so the
    // guard is checked after both.
    if (!guard) return;
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &press);
    if (!guard) return;
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &release);
}

void closeByUser(HWND window) {
    Element* e = find(window);
    if (!e || !e->outer) return;
    // The close the title bar's button asks for, as the window system sends it.
    QCloseEvent close;
    // This just delivers the event to the window's close handling. Whether the close was accepted
    // is not returned, so a test has to look at the window afterwards.
    QCoreApplication::sendEvent(e->outer, &close);
}

}  // namespace seams
