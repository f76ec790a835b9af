/*
 * Shows a line of text in a QLabel. The object keeps the bytes in text_, so text set before the
 * element exists is picked up by buildStatic, and later changes go to the label as well.
 */
#include "TStatic.h"
#include <QLabel>
#include "Element.h"

using namespace layer;

namespace {

bool buildStatic(ElementState& state, TWindowsObject& object, bool) {
    auto& self = static_cast<TStatic&>(object);
    const TWindowAttr& attr = self.Attr;
    auto* label = new QLabel(parentWidgetOf(object.Parent));
    // Without this QLabel guesses the format, and text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    // SS_CENTER centres both ways; otherwise only the vertical centring remains.
    label->setAlignment((attr.Style & SS_CENTER) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    label->setText(displayText(self.GetText()));
    placeControl(state, label, attr);
    return true;
}

const CreationStep kStatic{buildStatic, nullptr, revealWhenVisible};

}  // namespace

TStatic::TStatic(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h)
    : TWindow(parent, nullptr), text_(text ? text : "") {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | SS_LEFT;
}

const char* TStatic::GetClassName() { return "STATIC"; }

const CreationStep& TStatic::creationStep() { return kStatic; }

void TStatic::SetText(const char* text) {
    text_ = text ? text : "";
    if (auto* label = qobject_cast<QLabel*>(widgetOf(HWindow))) label->setText(displayText(text_));
}
