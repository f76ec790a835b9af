// How assistive technologies read the widgets the layer makes its own way:
// Qt's factory is asked for each class of a widget, the most derived first.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include "BorButton.h"
#include "Element.h"
#include "ListAccessible.h"
#include "ListView.h"
#include "MenuAccessible.h"
#include "MenuItemAccessible.h"

namespace layer {
namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("ListView")) {
        if (auto* view = qobject_cast<ListView*>(object)) return new ListAccessible(view);
    } else if (className == QLatin1String("QMenu") || className == QLatin1String("QMenuBar")) {
        if (auto* widget = qobject_cast<QWidget*>(object)) return new MenuAccessible(widget);
    } else if (className == QLatin1String("QAction")) {
        if (auto* action = qobject_cast<QAction*>(object))
            if (QWidget* owner = MenuItemAccessible::ownerOf(action)) return new MenuItemAccessible(owner, action);
    } else if (className == QLatin1String("BorButton")) {
        // A picture on a dialog is a picture, not a button to press.
        if (auto* button = qobject_cast<BorButton*>(object); button && button->isPicture())
            return new QAccessibleWidget(button, QAccessible::Graphic);
    } else if (className == QLatin1String("QWidget")) {
        // A window of the layer's own (the help viewer) is a window, not a
        // filler inside one.
        if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
            return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace layer
