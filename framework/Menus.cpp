// The frame's menu bar from a menu template, and the list of child windows
// under the Window pop-up.
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include "Element.h"

namespace layer {
namespace {

const char* const kCommandProperty = "morlevixCommand";
const char* const kChildProperty = "morlevixChild";

// Declared ahead because popup and fill call each other, once for each level of nested pop-ups.
void fill(QMenu* menu, const std::vector<MenuItemTemplate>& items, HWND frame);

QAction* commandAction(QObject* parent, const MenuItemTemplate& item, HWND frame) {
    // The text after a tab shows as shortcut text; there is no real shortcut.
    auto* action = new QAction(QString::fromUtf8(item.label ? item.label : ""), parent);
    action->setProperty(kCommandProperty, item.id);
    // The frame is kept as a handle and looked up when the item is chosen, so a command arriving
    // after the frame is gone does nothing. The message number takes the low 16 bits of the id,
    // while WPARAM carries the id itself.
    QObject::connect(action, &QAction::triggered, action, [frame, id = item.id] {
        if (ElementState* s = stateOf(frame)) dispatchTo(s->object, CM_FIRST + WORD(id), WPARAM(id), 0);
    });
    return action;
}

QMenu* popup(QWidget* parent, const MenuItemTemplate& item, HWND frame) {
    auto* menu = new QMenu(QString::fromUtf8(item.label ? item.label : ""), parent);
    fill(menu, item.items, frame);
    return menu;
}

void fill(QMenu* menu, const std::vector<MenuItemTemplate>& items, HWND frame) {
    for (const MenuItemTemplate& item : items) {
        if (item.flags & MF_SEPARATOR) menu->addSeparator();
        else if (item.flags & MF_POPUP) menu->addMenu(popup(menu, item, frame));
        else menu->addAction(commandAction(menu, item, frame));
    }
}

}  // namespace

// Does nothing unless the frame's widget is a main window. childMenuPos counts the template's
// top-level entries from 0: with File, Edit, Window and Help, 2 makes Window the pop-up that lists
// the children.
void buildMenu(ElementState* frame, const MenuTemplate& menu, int childMenuPos) {
    auto* window = qobject_cast<QMainWindow*>(frame->widget.data());
    if (!window) return;
    QMenuBar* bar = window->menuBar();
    QMenuBar* right = nullptr;
    const HWND h = frame->hwnd;
    int position = 0;
    for (const MenuItemTemplate& item : menu.items) {
        if (item.flags & MF_POPUP) {
            if (item.flags & MF_HELP) {
                // The help pop-up stands at the right end of the bar.
                if (!right) {
                    // Created at the first help pop-up; later ones join the same corner bar.
                    right = new QMenuBar(bar);
                    bar->setCornerWidget(right, Qt::TopRightCorner);
                }
                QMenu* m = popup(right, item, h);
                right->addMenu(m);
                if (position == childMenuPos) frame->childMenu = m;
            } else {
                QMenu* m = popup(bar, item, h);
                bar->addMenu(m);
                if (position == childMenuPos) frame->childMenu = m;
            }
        } else if (!(item.flags & MF_SEPARATOR)) {
            bar->addAction(commandAction(bar, item, h));
        }
        // Separators add nothing to the bar but still take a position, so that childMenuPos stays
        // an index into the template.
        ++position;
    }
    // The window list is rebuilt each time the pop-up is about to open, so it need not follow
    // children as they come and go.
    if (auto* m = qobject_cast<QMenu*>(frame->childMenu.data()))
        QObject::connect(m, &QMenu::aboutToShow, m, [h] {
            if (ElementState* s = stateOf(h)) refreshChildMenu(s);
        });
}

void refreshChildMenu(ElementState* frame) {
    auto* menu = qobject_cast<QMenu*>(frame->childMenu.data());
    if (!menu || !frame->area) return;
    // Entries from the last refresh are known by the property alone, whatever its value; the
    // template's own items lack it and stay. The loop walks a copy of the action list, so removing
    // from the menu is harmless, and deleteLater keeps an action alive for any caller still using
    // it.
    for (QAction* a : menu->actions())
        if (a->property(kChildProperty).isValid()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    std::vector<QMdiSubWindow*> shown;
    // Creation order keeps the numbers from changing when another child is activated. Hidden
    // windows and those without an element are left out.
    for (QMdiSubWindow* sub : frame->area->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isHidden() && elementOfWidget(sub)) shown.push_back(sub);
    if (shown.empty()) return;
    QAction* separator = menu->addSeparator();
    // Marked like the child entries, so that the next refresh removes the separator too. The value
    // 0 only has to be valid.
    separator->setProperty(kChildProperty, 0u);
    const HWND frameHandle = frame->hwnd;
    int n = 0;
    for (QMdiSubWindow* sub : shown) {
        Element* child = elementOfWidget(sub);
        ++n;
        // Only 1 to 9 get a mnemonic, as one key cannot type a longer number: the ninth reads "&9
        // ", the tenth "10 ".
        QString label = n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
        QString caption = child->shown;
        // Doubled so that a caption such as "R&D" shows its "&" instead of turning it into a
        // mnemonic.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(label + caption, menu);
        // Only the active child carries a check mark.
        action->setCheckable(child->hwnd == frame->activeChild);
        action->setChecked(child->hwnd == frame->activeChild);
        action->setProperty(kChildProperty, child->hwnd);
        // Both handles are looked up again on choosing, since the frame or the child may have been
        // destroyed since the list was made. A minimized child is restored before it is activated.
        QObject::connect(action, &QAction::triggered, action, [frameHandle, hwnd = child->hwnd] {
            ElementState* f = stateOf(frameHandle);
            Element* c = find(hwnd);
            if (!f || !f->area || !c) return;
            auto* sub = qobject_cast<QMdiSubWindow*>(c->outer.data());
            if (!sub) return;
            if (sub->isMinimized()) sub->showNormal();
            activateChild(sub);
        });
        menu->addAction(action);
    }
}

}  // namespace layer
