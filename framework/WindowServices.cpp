// The window services the program calls directly: showing, enabling, moving,
// rectangles, focus, texts and dialog items.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTextDocument>
#include <QValidator>
#include "BorButton.h"
#include "Element.h"
#include "TApplication.h"
#include "TWindow.h"

namespace layer {

int screenWidth() {
    int width = 0, height = 0;
    driver().screenSize(width, height);
    return width;
}

int screenHeight() {
    int width = 0, height = 0;
    driver().screenSize(width, height);
    return height;
}

int decorationAllowance() {
    ensureWindowSystem();
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) +
           2 * QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

std::string currentText(Element* e) {
    if (!e || !e->widget) return e ? e->text : std::string();
    QString now;
    if (auto* edit = qobject_cast<QLineEdit*>(e->widget.data())) now = edit->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget.data())) now = plain->toPlainText();
    else return e->text;
    if (now == e->shown) return e->text;
    QByteArray typed = now.toUtf8();   // the user changed it
    return std::string(typed.constData(), std::size_t(typed.size()));
}

QPoint clientOrigin(Element* e) {
    if (!e || !e->widget) return QPoint();
    QWidget* client = e->widget;
    if (e->kind == Kind::Frame && e->object)
        if (QMdiArea* area = static_cast<ElementState*>(e)->area) client = area;
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(client)) client = scroll->viewport();
    // Added up from the widgets' own places, without asking the window
    // system: under X11 that question, asked of a frame not yet shown, left a
    // modal dialog placed from it unmapped.
    QPoint at;
    QWidget* w = client;
    for (; w && !w->isWindow(); w = w->parentWidget()) at += w->pos();
    if (w) at += w->geometry().topLeft();
    return at;
}

namespace {

bool isTopLevel(Element* e) {
    return e->kind == Kind::Frame || e->kind == Kind::Overlapped || e->kind == Kind::PopupDialog;
}

QMdiArea* areaOf(Element* e) {
    if (e->kind != Kind::MdiChild) return nullptr;
    ElementState* frame = stateOf(e->parent);
    return frame ? frame->area.data() : nullptr;
}

namespace {

// A tooltip guesses markup from its text; a catalog's text is never markup.
QString plainTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

}  // namespace

void showText(Element* e) {
    QWidget* w = e->widget;
    if (!w) return;
    switch (e->kind) {
    case Kind::DialogItem:
        if (qobject_cast<QLabel*>(w)) {
            // A running count may be written here thousands of times between
            // two paints: the label takes the last text when it is next drawn.
            if (!e->textPending) {
                e->textPending = true;
                QTimer::singleShot(0, w, [h = e->hwnd] { showPendingTexts(find(h)); });
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            e->shown = displayText(e->text);
            // The program's own text is not held to the typing limit.
            const QValidator* limit = edit->validator();
            edit->setValidator(nullptr);
            edit->setText(e->shown);
            edit->setValidator(limit);
            // A read-only field narrower than its value shows it whole on hovering.
            if (edit->isReadOnly()) edit->setToolTip(plainTip(e->shown.trimmed()));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            e->shown = displayText(e->text, Breaks::CarriageReturnLineFeed);
            plain->setPlainText(e->shown);
            if (plain->isReadOnly()) plain->setToolTip(plainTip(e->shown.trimmed()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            e->shown = displayText(e->text);
            if (!dynamic_cast<BorButton*>(w) || (e->controlId != IDOK && e->controlId != IDCANCEL))
                button->setText(e->shown);
        }
        break;
    case Kind::ListBox:
    case Kind::Control:
    case Kind::Client:
        e->shown = displayText(e->text);
        break;
    default:
        e->shown = displayText(e->text);
        if (e->outer) e->outer->setWindowTitle(e->shown);
        if (e->widget && e->widget != e->outer) e->widget->setWindowTitle(e->shown);
        break;
    }
}

}  // namespace

void showPendingTexts(Element* e) {
    if (!e) return;
    if (e->textPending) {
        e->textPending = false;
        if (auto* label = qobject_cast<QLabel*>(e->widget.data())) {
            e->shown = displayText(e->text, Breaks::LineFeed);
            label->setText(e->shown);
        }
    }
    if (e->object)
        for (auto& item : static_cast<ElementState*>(e)->items) showPendingTexts(item.get());
}

}  // namespace layer

using namespace layer;

bool IsWindow(HWND hwnd) { return find(hwnd) != nullptr; }

bool DestroyWindow(HWND hwnd) {
    ElementState* state = stateOf(hwnd);
    if (!state) return false;
    DispatchScope scope;
    destroyTree(state->object);
    return true;
}

bool ShowWindow(HWND hwnd, int showCmd) {
    Element* e = find(hwnd);
    if (!e || !e->outer) return false;
    QWidget* w = e->outer;
    SizeBatch batch(hwnd);
    bool wasVisible = !w->isHidden();
    switch (showCmd) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (w->isMinimized() || w->isMaximized()) w->showNormal();
        else w->show();
        if (isTopLevel(e)) {
            w->raise();
            w->activateWindow();
        } else if (areaOf(e)) {
            // A child brought back comes to the front of the others.
            activateChild(qobject_cast<QMdiSubWindow*>(w));
        }
        break;
    case SW_SHOW:
    default:
        w->show();
        if (isTopLevel(e) && !wasVisible) {
            w->raise();
            w->activateWindow();
        }
        break;
    }
    return wasVisible;
}

bool EnableWindow(HWND hwnd, bool enable) {
    Element* e = find(hwnd);
    if (!e || !e->outer) return false;
    QWidget* w = e->outer;
    bool wasDisabled = w->testAttribute(Qt::WA_ForceDisabled);
    // Disabling the active child moves Qt's focus, and with it the activation,
    // to another child; a child that was active comes back when enabled.
    auto* state = e->kind == Kind::MdiChild ? static_cast<ElementState*>(e) : nullptr;
    QMdiArea* area = state && state->sub ? state->sub->mdiArea() : nullptr;
    if (area && !enable && !wasDisabled) state->activeWhenDisabled = area->activeSubWindow() == state->sub;
    // Disabling a window takes the keyboard focus from the control inside it
    // that had it; it goes back there once the window is enabled again.
    auto* held = e->kind == Kind::Frame || e->kind == Kind::MdiChild ? static_cast<ElementState*>(e) : nullptr;
    if (held && !enable && !wasDisabled) {
        QWidget* focus = w->window()->focusWidget();
        held->focusWhenDisabled = focus && (focus == w || w->isAncestorOf(focus)) ? focus : nullptr;
    }
    w->setEnabled(enable);
    if (area && enable && state->activeWhenDisabled) {
        state->activeWhenDisabled = false;
        activateChild(state->sub);
    }
    if (held && enable && wasDisabled) {
        QWidget* before = held->focusWhenDisabled;
        held->focusWhenDisabled = nullptr;
        const bool active = !area || area->activeSubWindow() == state->sub;
        if (before && active && before->isVisible() && before->isEnabled()) before->setFocus(Qt::OtherFocusReason);
        else if (held->area) focusChild(held->area->activeSubWindow());
    }
    if (!enable && w->isWindow()) {
        // Windows of their own that this one owns (a splash, a dialog) keep
        // their input: only this window and what lives inside it is disabled.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w && top->parentWidget() && top->parentWidget()->window() == w &&
                !top->testAttribute(Qt::WA_ForceDisabled))
                top->setEnabled(true);
    }
    return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) {
    Element* e = find(hwnd);
    return e && e->outer && !e->outer->testAttribute(Qt::WA_ForceDisabled);
}

bool IsWindowVisible(HWND hwnd) {
    Element* e = find(hwnd);
    return e && e->outer && !e->outer->isHidden();
}

bool IsIconic(HWND hwnd) {
    Element* e = find(hwnd);
    return e && e->outer && (e->outer->isWindow() || qobject_cast<QMdiSubWindow*>(e->outer)) &&
           e->outer->isMinimized();
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    Element* e = find(hwnd);
    if (!e || !e->outer) return false;
    QWidget* w = e->outer;
    SizeBatch batch(hwnd);
    width = std::max(0, width);
    height = std::max(0, height);
    if (isTopLevel(e)) {
        // x, y and the size are the outer frame's; Qt sizes the inner area.
        QRect frame = w->frameGeometry(), inner = w->geometry();
        int dw = frame.width() - inner.width(), dh = frame.height() - inner.height();
        w->move(x, y);
        w->resize(std::max(0, width - dw), std::max(0, height - dh));
    } else {
        w->setGeometry(x, y, width, height);
    }
    if (repaint) w->update();
    return true;
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
    Element* e = find(hwnd);
    if (!e || !e->outer || !rect) return false;
    QWidget* w = e->outer;
    QRect r;
    if (w->isWindow()) {
        r = w->frameGeometry();
    } else {
        r = w->geometry();
        if (QWidget* p = w->parentWidget()) r.moveTopLeft(p->mapToGlobal(r.topLeft()));
    }
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
    Element* e = find(hwnd);
    if (!e || !rect) return false;
    int w = 0, h = 0;
    clientSize(e, w, h);
    *rect = RECT{0, 0, w, h};
    return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
    Element* e = find(hwnd);
    if (!e || !point) return false;
    const QPoint origin = clientOrigin(e);
    point->x += origin.x();
    point->y += origin.y();
    return true;
}

bool BringWindowToTop(HWND hwnd) {
    Element* e = find(hwnd);
    if (!e || !e->outer) return false;
    e->outer->raise();
    if (e->outer->isWindow()) e->outer->activateWindow();
    return true;
}

bool UpdateWindow(HWND hwnd) {
    Element* e = find(hwnd);
    if (!e || !e->outer) return false;
    showPendingTexts(e);
    if (!e->outer->isVisible()) return true;
    // A window shown inside a response that has not returned yet is not on
    // the screen until the window system has mapped it; until then a paint
    // reaches nothing.
    exposeNow(e->outer->window());
    e->outer->repaint();
    return true;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = GetFocus();
    Element* e = find(hwnd);
    if (!e || !e->widget) return previous;
    // Focus first: a child that becomes active may pass it on in its response.
    e->widget->setFocus(Qt::OtherFocusReason);
    if (QMdiArea* area = areaOf(e)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(e->outer.data())) area->setActiveSubWindow(sub);
    } else if (e->outer && e->outer->isWindow()) {
        e->outer->activateWindow();
    }
    return previous;
}

HWND GetFocus() {
    if (!QApplication::instance()) return 0;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        QWidget* window = QApplication::activeWindow();
        if (!window)
            if (TApplication* app = GetApplicationObject(); app && app->MainWindow)
                window = widgetOf(app->MainWindow->HWindow);
        focus = window ? window->focusWidget() : nullptr;
    }
    Element* e = focus ? elementOfWidget(focus) : nullptr;
    return e ? e->hwnd : 0;
}

HWND GetActiveWindow() {
    if (!QApplication::instance()) return 0;
    if (QWidget* window = QApplication::activeWindow())
        if (Element* e = elementOfWidget(window)) return e->hwnd;
    return 0;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return screenWidth();
    case SM_CYSCREEN: return screenHeight();
    default: return 0;
    }
}

bool SetWindowText(HWND hwnd, const char* text) {
    Element* e = find(hwnd);
    if (!e) return false;
    e->text = text ? text : "";
    showText(e);
    return true;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    Element* e = find(hwnd);
    if (!e) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return copyText(currentText(e), buffer, size);
}

HWND GetDlgItem(HWND dialog, int id) {
    ElementState* state = stateOf(dialog);
    if (!state || id == -1 || id == 65534) return 0;
    for (auto& item : state->items)
        if (item->kind == Kind::DialogItem && item->controlId == id) return item->hwnd;
    for (TWindowsObject* child : state->object->Children())
        if (auto* w = dynamic_cast<TWindow*>(child); w && w->Attr.Id == id && w->HWindow) return w->HWindow;
    return 0;
}

bool SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND item = GetDlgItem(dialog, id);
    return item && SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(item, buffer, size);
}
