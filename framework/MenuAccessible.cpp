/*
 * Presents a menu bar or pop-up to assistive technology as a parent whose children are its
 * actions. One list of actions underlies the child count, the lookups both ways and the hit test,
 * so an index means the same thing in each as long as no action is added or removed between calls.
 * The items themselves are described by MenuItemAccessible, whose static helpers also find parents
 * and clean up titles here.
 */
#include "MenuAccessible.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include "MenuItemAccessible.h"

MenuAccessible::MenuAccessible(QWidget* menu)
    : QAccessibleWidget(menu, qobject_cast<QMenuBar*>(menu) ? QAccessible::MenuBar : QAccessible::PopupMenu) {}

// The corner bar's actions follow the bar's own: with five in the bar and one in the corner, index
// 5 is the corner's.
QList<QAction*> MenuAccessible::items() const {
    QList<QAction*> all = widget()->actions();
    if (auto* bar = qobject_cast<QMenuBar*>(widget()))
        if (auto* corner = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)))
            all += corner->actions();
    return all;
}

int MenuAccessible::childCount() const { return int(items().size()); }

QAccessibleInterface* MenuAccessible::child(int index) const {
    const QList<QAction*> all = items();
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
}

// Gives -1 for null, for an object that is no action, and for an action of another menu.
int MenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
    auto* action = child ? qobject_cast<QAction*>(child->object()) : nullptr;
    return action ? int(items().indexOf(action)) : -1;
}

QAccessibleInterface* MenuAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y)) return item;
    return nullptr;
}

// The corner bar is asked only when the main bar has no active action.
QAccessibleInterface* MenuAccessible::focusChild() const {
    QAction* active = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(widget())) {
        active = bar->activeAction();
        if (auto* corner = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)); corner && !active)
            active = corner->activeAction();
    } else if (auto* menu = qobject_cast<QMenu*>(widget())) {
        active = menu->activeAction();
    }
    return active ? QAccessible::queryAccessibleInterface(active) : nullptr;
}

// A pop-up hangs under the item that opens it, and a corner bar under the bar that holds it; this
// must agree with the child lists, or walking up and down the tree would lead to different places.
QAccessibleInterface* MenuAccessible::parent() const {
    if (auto* menu = qobject_cast<QMenu*>(widget()))
        if (QAction* opener = menu->menuAction(); opener && MenuItemAccessible::ownerOf(opener))
            return QAccessible::queryAccessibleInterface(opener);
    if (auto* bar = qobject_cast<QMenuBar*>(widget()->parentWidget()))
        if (bar->cornerWidget(Qt::TopRightCorner) == widget()) return QAccessible::queryAccessibleInterface(bar);
    return QAccessibleWidget::parent();
}

QString MenuAccessible::text(QAccessible::Text t) const {
    QString given = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && given.isEmpty())
        if (auto* menu = qobject_cast<QMenu*>(widget())) return MenuItemAccessible::nameOf(menu->title());
    return given;
}
