// Dialogs from templates: the window (a pop-up of its own or a panel in its
// parent), the controls, and the modal run.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <strings.h>
#include "BorButton.h"
#include "BorShade.h"
#include "DialogWindow.h"
#include "Element.h"
#include "PanelWidget.h"

namespace layer {


namespace {

// Compares without regard to case; a null name matches nothing, not even another null.
bool sameName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// Makes the widget for one template control and fills in the item's record. Geometry, parent
// handle and registration are left to buildDialog and registerDialogItems. An unknown class still
// yields a plain QWidget, so every template control has a widget.
QWidget* makeItem(const ControlTemplate& c, QWidget* parent, Element* item) {
    const std::string text = c.text ? c.text : "";
    const DWORD style = c.style;
    QWidget* w = nullptr;
    if (sameName(c.className, "STATIC")) {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        Qt::Alignment align = Qt::AlignTop;
        // The low four bits hold one alignment value, not separate flags, so they are compared as
        // a whole.
        switch (style & 0x000F) {
        case SS_CENTER: align |= Qt::AlignHCenter; break;
        case 0x0002: align |= Qt::AlignRight; break;
        default: align |= Qt::AlignLeft; break;
        }
        label->setAlignment(align);
        w = label;
    } else if (sameName(c.className, "EDIT")) {
        if (style & ES_MULTILINE) {
            auto* edit = new QPlainTextEdit(parent);
            edit->setReadOnly(style & ES_READONLY);
            edit->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            edit->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            if (!(style & WS_BORDER)) edit->setFrameShape(QFrame::NoFrame);
            if (style & ES_READONLY) edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            w = edit;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(style & ES_READONLY);
            edit->setFrame(style & WS_BORDER);
            w = edit;
        }
    } else if (sameName(c.className, "BUTTON")) {
        auto* button = new QPushButton(QString::fromUtf8(text.c_str()), parent);
        if (c.id == IDOK) button->setDefault(true);
        w = button;
    } else if (sameName(c.className, "BorBtn")) {
        bool picture = style & BBS_BITMAP;
        // The bitmap's number is derived from the control id: a picture with id 5 shows bitmap
        // 1005.
        auto* button = new BorButton(parent, c.id, displayText(text), picture,
                                     picture ? bitmapOf(1000 + c.id) : QPixmap());
        if (c.id == IDOK && !picture) button->setDefault(true);
        w = button;
    } else if (sameName(c.className, "BorShade")) {
        // A dip line needs a BSS_HDIP bit set and 0x8000 clear; any other style gives the recessed
        // panel.
        bool dip = (style & 0x8000) == 0 && (style & BSS_HDIP) != 0;
        w = new BorShade(parent, dip);
    } else {
        w = new QWidget(parent);
    }
    // Without WS_TABSTOP a control takes no focus, except that edits and push buttons keep the
    // policy they were made with. BorButton counts as a push button here, and its picture style
    // has already given up focus.
    if (!(style & WS_TABSTOP) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
        !qobject_cast<QPushButton*>(w))
        w->setFocusPolicy(Qt::NoFocus);
    item->kind = Kind::DialogItem;
    item->widget = item->outer = w;
    item->controlId = c.id;
    item->itemClass = c.className ? c.className : "";
    item->style = style;
    item->text = text;
    return w;
}

// Each field is named by its label, as a screen reader reads it: the label
// that ends nearest on its left on the same line, else the one just above.
void nameFieldsByLabels(const DialogTemplate& t, const std::vector<QWidget*>& made) {
    auto middle = [](const ControlTemplate& c) { return c.y + c.cy / 2; };
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& field = t.controls[i];
        if (!sameName(field.className, "EDIT")) continue;
        QLabel* best = nullptr;
        int bestGap = 0;
        bool bestBeside = false;
        for (std::size_t j = 0; j < t.controls.size(); ++j) {
            const ControlTemplate& label = t.controls[j];
            auto* shown = qobject_cast<QLabel*>(made[j]);
            if (!shown || !sameName(label.className, "STATIC")) continue;
            // Positions are in dialog units, with 2 units of overlap allowed. A label at x 10, 40
            // wide, ends at 50; for a field at x 60 it is beside with a gap of 10, provided its
            // middle lies within the field's height.
            const bool beside = label.x + label.cx <= field.x + 2 && middle(label) >= field.y &&
                                middle(label) <= field.y + field.cy;
            const bool above = label.y + label.cy <= field.y + 2 && label.x < field.x + field.cx &&
                               label.x + label.cx > field.x;
            if (!beside && !above) continue;
            const int gap = beside ? field.x - (label.x + label.cx) : field.y - (label.y + label.cy);
            // A label beside the field beats one above it whatever the gaps; within the same kind
            // the smaller gap wins, and on a tie the earlier label stays.
            if (best && (bestBeside && !beside)) continue;
            if (!best || (beside && !bestBeside) || gap < bestGap) {
                best = shown;
                bestGap = gap;
                bestBeside = beside;
            }
        }
        if (best) best->setBuddy(made[i]);
    }
}

}  // namespace

// Fills the state with the dialog's widgets and items, or returns false with the state untouched
// when the template is not found. The items have no handles yet, so registerDialogItems must run
// after the dialog itself is registered.
bool buildDialog(ElementState* state, TWindowsObject* object, const char* resourceName, bool modal) {
    const DialogTemplate* t = FindDialog(resourceName);
    if (!t) return false;
    state->dialog = t;
    state->modal = modal;
    state->style = t->style;
    QWidget* parentWidget = parentWidgetOf(object->Parent);
    RECT r = DialogUnitsToPixels(*t, t->x, t->y, t->cx, t->cy);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const bool grey = sameName(t->className, "BorDlg");
    const bool bordered = (t->style & (WS_BORDER | WS_DLGFRAME | DS_MODALFRAME)) != 0;
    QWidget* w;
    // A child-style template becomes a panel only when there is a parent widget to hold it and the
    // run is not modal; otherwise it gets a window of its own.
    if ((t->style & WS_CHILD) && parentWidget && !modal) {
        w = new PanelWidget(parentWidget, bordered);
        w->setGeometry(r.left, r.top, width, height);
        state->kind = Kind::PanelDialog;
    } else {
        QWidget* owner = nullptr;
        if (ElementState* p = stateOf(object->Parent); p && p->outer) owner = p->outer->window();
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is
        // compared; a border alone does not count as a caption.
        const bool captioned = (t->style & WS_CAPTION) == WS_CAPTION;
        auto* dialog = new DialogWindow(owner, bordered && !captioned);
        Qt::WindowFlags flags = Qt::Dialog;
        if (!captioned) flags |= Qt::FramelessWindowHint;
        else {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (t->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        dialog->setWindowFlags(flags);
        dialog->winId();   // the platform window now, so that its frame is known
        // A window of its own takes input even while its owner is disabled.
        if (!dialog->isEnabled()) dialog->setEnabled(true);
        dialog->setModal(modal);
        dialog->resize(width, height);
        // At the template's place, counted from the parent's client area (from
        // the screen's corner without a parent), but never off the screen; the
        // program may move it.
        QPoint at(r.left, r.top);
        if (Element* p = stateOf(object->Parent)) at += clientOrigin(p);
        const QRect outer = dialog->frameGeometry();
        // On a screen 800 wide, a frame 300 wide asked for at x 600 moves to 500. The outer max
        // comes last so that a frame wider than the screen starts at 0 and keeps its left edge
        // visible.
        at.setX(std::max(0, std::min(at.x(), screenWidth() - outer.width())));
        at.setY(std::max(0, std::min(at.y(), screenHeight() - outer.height())));
        dialog->move(at);
        w = dialog;
        state->kind = Kind::PopupDialog;
    }
    state->widget = state->outer = w;
    w->setFont(templateFont(*t));
    if (grey) paintGrey(w);
    state->text = t->caption ? t->caption : "";
    state->shown = displayText(state->text);
    w->setWindowTitle(state->shown);

    // Runs parallel to t->controls: nameFieldsByLabels pairs the two by index, so each control
    // must add exactly one widget.
    std::vector<QWidget*> made;
    for (const ControlTemplate& c : t->controls) {
        auto item = std::make_unique<Element>();
        QWidget* iw = makeItem(c, w, item.get());
        RECT cr = DialogUnitsToPixels(*t, c.x, c.y, c.cx, c.cy);
        iw->setGeometry(cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top);
        item->parent = 0;   // set once the dialog has its handle
        state->items.push_back(std::move(item));
        made.push_back(iw);
    }
    // Earlier controls stand above later ones, as in the template's order;
    // shades stay behind everything.
    nameFieldsByLabels(*t, made);
    // Raising from last to first leaves the first control on top. Shades are lowered afterwards,
    // since raising would bring them forward again.
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->raise();
    for (QWidget* iw : made)
        if (dynamic_cast<BorShade*>(iw)) iw->lower();
    return true;
}

// Registers the dialog's items once the dialog has its handle, shows their
// template texts and connects buttons to the dialog's responses.
void registerDialogItems(ElementState* state) {
    for (auto& item : state->items) {
        // An item that already has a handle is skipped, so a repeated call neither registers it
        // nor connects its button twice.
        if (item->kind != Kind::DialogItem || item->hwnd) continue;
        item->parent = state->hwnd;
        registerElement(item.get());
        // The copy keeps the pointer passed on valid even if item->text is replaced during the
        // call.
        const std::string text = item->text;
        SetWindowText(item->hwnd, text.c_str());
        if (auto* button = qobject_cast<QAbstractButton*>(item->widget.data())) {
            // The handler keeps handles, not pointers, and looks the dialog up at each click.
            // Handles are never reused, so once the dialog is gone the click finds no state and
            // does nothing.
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [dialog = state->hwnd, id = item->controlId, self = item->hwnd] {
                                 if (ElementState* d = stateOf(dialog))
                                     dispatchTo(d->object, ID_FIRST + WORD(id), WPARAM(id),
                                                MAKELONG(WORD(self), 0));
                             });
        }
    }
}

// Leaves the run to the installed driver, so that another back end can answer in the user's place.
// A dialog without an element counts as cancelled.
int runModal(TWindowsObject* dialog) {
    if (!stateOf(dialog)) return IDCANCEL;
    return driver().runDialog(*dialog);
}

int execDialog(TWindowsObject& dialog) {
    ElementState* state = stateOf(&dialog);
    if (!state) return IDCANCEL;
    HWND h = state->hwnd;
    // The dialog may have been ended before its loop starts; its result is then returned without
    // showing it modally.
    if (state->modalEnded) return state->modalResult;
    auto* window = qobject_cast<QDialog*>(state->widget.data());
    if (!window) return IDCANCEL;
    window->setWindowModality(Qt::ApplicationModal);
    QPointer<QDialog> guard(window);
    window->exec();
    // The program may destroy the dialog while exec() runs its event loop, so the old state
    // pointer cannot be used again. The lookup by handle yields null in that case, and the result
    // is IDCANCEL.
    state = stateOf(h);
    if (!state) return IDCANCEL;
    // A loop that ended without the program setting a result also counts as Cancel.
    return state->modalEnded ? state->modalResult : IDCANCEL;
}

}  // namespace layer
