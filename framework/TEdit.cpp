/*
 * Presents a QLineEdit as a child control. The constructor merely records attributes; buildEdit
 * turns them into the widget when the element is made. Later calls find the widget through
 * HWindow, and without one they change nothing on screen or return empty text.
 */
#include "TEdit.h"
#include <QLineEdit>
#include "Element.h"

using namespace layer;

namespace {

QLineEdit* editOf(TEdit* edit) { return qobject_cast<QLineEdit*>(widgetOf(edit->HWindow)); }

bool buildEdit(ElementState& state, TWindowsObject& object, bool) {
    auto& self = static_cast<TEdit&>(object);
    const TWindowAttr& attr = self.Attr;
    auto* edit = new QLineEdit(parentWidgetOf(object.Parent));
    edit->setAccessibleName(displayText(self.AccessibleName()));
    edit->setFrame((attr.Style & WS_BORDER) != 0);
    edit->setText(displayText(attr.Title));
    placeControl(state, edit, attr);
    // Connected after setText, so the initial title sends no EN_CHANGE, while a later SetText that
    // alters the text does.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { notifyParent(edit, EN_CHANGE); });
    return true;
}

const CreationStep kEdit{buildEdit, nullptr, revealWhenVisible};

}  // namespace

TEdit::TEdit(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h)
    : TWindow(parent, text) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
}

const char* TEdit::GetClassName() { return "EDIT"; }

const CreationStep& TEdit::creationStep() { return kEdit; }

std::string TEdit::GetText() {
    QLineEdit* edit = editOf(this);
    if (!edit) return {};
    const QByteArray bytes = edit->text().toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void TEdit::SetText(const char* text) {
    if (QLineEdit* edit = editOf(this)) edit->setText(displayText(text ? text : ""));
}

void TEdit::SelectAll() {
    if (QLineEdit* edit = editOf(this)) edit->selectAll();
}

void TEdit::SetAccessibleName(const char* name) {
    // Kept even without a widget, because buildEdit applies the stored name when the element is
    // made.
    accessibleName_ = name ? name : "";
    if (QLineEdit* edit = editOf(this)) edit->setAccessibleName(displayText(accessibleName_));
}
