/*
 * Reads a frame's live menus into plain structs and triggers their actions for a test. Readers
 * copy the action tree through viewOf(), while the menu bar choosers search the same tree with
 * findAction() and call trigger(). An action is tied to its command or child window by the dynamic
 * properties morlevixCommand and morlevixChild. The pop-up functions take no frame: they work on
 * the pop-up Qt reports as active.
 */
#include "framework/testing/MenuSeams.h"
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include "framework/Element.h"

using namespace layer;

namespace seams {

namespace {

MenuItemView viewOf(QAction* action) {
    MenuItemView v;
    v.separator = action->isSeparator();
    QString text = action->text();
    // "Open\tCtrl+O" gives tab 4, so label "Open" and shortcut "Ctrl+O"; without a tab the index
    // is -1 and the whole text is the label.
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
    return window ? window->menuBar() : nullptr;
}

// Searches with a stack, so the last action pushed is tested first: where two actions match, the
// later one wins. A pop-up's own action is tested before its items.
QAction* findAction(QMenuBar* bar, const std::function<bool(QAction*)>& match) {
    std::vector<QAction*> todo;
    for (QAction* a : bar->actions()) todo.push_back(a);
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
    // Must come before the actions are read, or the child entries could be out of date.
    if (ElementState* s = stateOf(frame)) refreshChildMenu(s);
    for (QAction* a : bar->actions()) view.left.push_back(viewOf(a));
    if (auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)))
        for (QAction* a : right->actions()) view.right.push_back(viewOf(a));
    return view;
}

bool chooseMenuItem(HWND frame, int commandId) {
    QMenuBar* bar = barOf(frame);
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
    if (ElementState* s = stateOf(frame)) refreshChildMenu(s);
    QAction* action = findAction(bar, [child](QAction* a) {
        QVariant h = a->property("morlevixChild");
        return h.isValid() && h.toUInt() == child;
    });
    if (!action) return false;
    action->trigger();
    return true;
}

std::vector<MenuItemView> popupMenu() {
    std::vector<MenuItemView> items;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The cast also gives null when the active pop-up is not a menu.
    if (!menu || !menu->isVisible()) return items;
    for (QAction* a : menu->actions()) items.push_back(viewOf(a));
    return items;
}

bool choosePopupItem(const std::string& label) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return false;
    for (QAction* a : menu->actions()) {
        // A disabled item is passed over, so a later enabled one with the same label can still be
        // chosen.
        if (viewOf(a).label != label || !a->isEnabled()) continue;
        // Closed before the trigger, so the response to the item already finds this pop-up closed.
        menu->close();
        a->trigger();
        return true;
    }
    return false;
}

}  // namespace seams
