// How the layer maps the program's window vocabulary onto Qt 6 Widgets:
// - Every window element has a handle from a counter that never repeats; the
//   registry maps it to an Element record (widget, object, texts). Widgets carry
//   their handle as a property so events find their element.
// - The multiple-document frame is a QMainWindow whose central QMdiArea is the
//   client area; its children are QMdiSubWindows. Dialogs from templates are
//   QDialogs (pop-up styles) or child panels (child style); their controls are
//   plain Qt widgets registered as dialog items.
// - Posted messages live in the layer's own FIFO; a wake event posted to the Qt
//   loop takes one at a time, and PeekMessage serves Qt events once and then
//   takes the queue's head itself.
// - Window-system events (keys, closes, sizes, activations, clicks) are turned
//   into messages and dispatched through the object's response table; the Qt
//   event then goes on natively only when the response asked for the default
//   processing.
// - Destroyed objects are deleted once the outermost dispatch has returned, in
//   the order in which they were destroyed; widgets through deleteLater.
#include <QWidget>
#include <map>
#include "Element.h"

namespace layer {
namespace {

std::map<HWND, Element*>& registry() {
    static std::map<HWND, Element*> map;
    return map;
}
HWND nextHandle = 0;
const char* const kHandleProperty = "morlevixHandle";

}  // namespace

HWND registerElement(Element* element) {
    element->hwnd = ++nextHandle;
    registry()[element->hwnd] = element;
    if (element->widget) element->widget->setProperty(kHandleProperty, element->hwnd);
    if (element->outer && element->outer != element->widget)
        element->outer->setProperty(kHandleProperty, element->hwnd);
    return element->hwnd;
}

void unregisterElement(HWND hwnd) { registry().erase(hwnd); }

Element* find(HWND hwnd) {
    if (hwnd == 0) return nullptr;
    auto it = registry().find(hwnd);
    return it == registry().end() ? nullptr : it->second;
}

ElementState* stateOf(HWND hwnd) {
    Element* e = find(hwnd);
    return e && e->object ? static_cast<ElementState*>(e) : nullptr;
}

ElementState* stateOf(const TWindowsObject* object) {
    return object ? stateOf(object->HWindow) : nullptr;
}

QWidget* widgetOf(HWND hwnd) {
    Element* e = find(hwnd);
    return e ? e->widget.data() : nullptr;
}

Element* elementOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kHandleProperty);
        if (v.isValid())
            if (Element* e = find(v.toUInt())) return e;
    }
    return nullptr;
}

TWindowsObject* objectOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kHandleProperty);
        if (v.isValid())
            if (Element* e = find(v.toUInt()); e && e->object) return e->object;
    }
    return nullptr;
}

std::vector<HWND> liveHandles() {
    std::vector<HWND> handles;
    for (auto& [h, e] : registry()) handles.push_back(h);
    return handles;
}

}  // namespace layer
