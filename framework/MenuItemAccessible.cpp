/*
 * Describes a single menu action to assistive technology and lets it open or trigger that action.
 * The object holds only guarded pointers to the action and to the bar or menu showing it, so text,
 * state and geometry are read afresh at each call, and methods that need a pointer test it first.
 * Menu text is split at the tab by two static helpers, one giving the name and the other the key
 * binding. In the tree, an item's parent is its bar or menu, and its one possible child is the
 * pop-up it opens.
 */
#include "MenuItemAccessible.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

MenuItemAccessible::MenuItemAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

// An action can be associated with several objects; the first bar or menu that really lists it
// wins, and null means it stands in none. The action must not be null.
QWidget* MenuItemAccessible::ownerOf(QAction* action) {
    for (QObject* object : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if ((qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) && widget->actions().contains(action))
            return widget;
    }
    return nullptr;
}

// An "&" is skipped and the character after it is kept unexamined, so "R&&D &List" becomes "R&D
// List". An "&" at the very end has nothing after it and is dropped.
QString MenuItemAccessible::nameOf(const QString& menuText) {
    const qsizetype tab = menuText.indexOf(QLatin1Char('\t'));
    const QString label = tab < 0 ? menuText : menuText.left(tab);
    QString name;
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == QLatin1Char('&') && i + 1 < label.size()) ++i;   // "&&" is one "&"
        else if (label[i] == QLatin1Char('&')) continue;
        name.append(label[i]);
    }
    return name;
}

QString MenuItemAccessible::shortcutOf(const QString& menuText) {
    const qsizetype tab = menuText.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : menuText.mid(tab + 1);
}

// Either pointer turns null by itself when its object is destroyed, which makes the item invalid.
bool MenuItemAccessible::isValid() const { return owner_ && action_; }

QObject* MenuItemAccessible::object() const { return action_.data(); }

// Only some widgets have a native window of their own; for the others the top-level window's is
// used.
QWindow* MenuItemAccessible::window() const {
    if (!owner_) return nullptr;
    if (QWindow* w = owner_->windowHandle()) return w;
    return owner_->window()->windowHandle();
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    if (!owner_) return nullptr;
    // An item of the corner's bar stands in the frame's bar.
    QWidget* shownIn = owner_;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_->parentWidget()))
        if (bar->cornerWidget(Qt::TopRightCorner) == owner_) shownIn = bar;
    return QAccessible::queryAccessibleInterface(shownIn);
}

// The pop-up is the only child, at index 0.
int MenuItemAccessible::childCount() const { return action_ && action_->menu() ? 1 : 0; }

QAccessibleInterface* MenuItemAccessible::child(int index) const {
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
}

QString MenuItemAccessible::text(QAccessible::Text t) const {
    if (!action_) return {};
    switch (t) {
    case QAccessible::Name: return nameOf(action_->text());
    case QAccessible::Accelerator: return shortcutOf(action_->text());
    default: return {};
    }
}

QRect MenuItemAccessible::rect() const {
    if (!isValid()) return {};
    QRect r;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) r = bar->actionGeometry(action_);
    else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) r = menu->actionGeometry(action_);
    // Action geometry is relative to the owner, whereas accessibility clients expect screen
    // coordinates.
    return r.translated(owner_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MenuItemAccessible::role() const {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

// The active action of the owner counts as focused, since keyboard focus belongs to the menu and
// not to its items. Items of a closed pop-up are reported invisible, because their owner is
// hidden.
QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    QAction* active = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) active = bar->activeAction();
    else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) active = menu->activeAction();
    if (!action_->isSeparator()) s.focusable = true;
    if (active == action_) {
        s.focused = true;
        s.hotTracked = true;
    }
    if (!action_->isEnabled()) s.disabled = true;
    if (!action_->isVisible() || !owner_->isVisible()) s.invisible = true;
    if (action_->isCheckable()) s.checkable = true;
    if (action_->isChecked()) s.checked = true;
    if (action_->menu()) s.hasPopup = true;
    return s;
}

// The cast matters: with two base classes the action interface lies at another address than the
// object's start, and a void pointer carries no type to correct it later.
void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

// An item offers one action at most: showing its pop-up if it has one, otherwise being pressed.
// Separators and disabled items offer none.
QStringList MenuItemAccessible::actionNames() const {
    if (!action_ || action_->isSeparator() || !action_->isEnabled()) return {};
    return action_->menu() ? QStringList{showMenuAction()} : QStringList{pressAction()};
}

void MenuItemAccessible::doAction(const QString& name) {
    if (!isValid() || !action_->isEnabled()) return;
    // Making the item active in its bar or menu is what opens its pop-up.
    if (QMenu* menu = action_->menu(); menu && name == showMenuAction()) {
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) bar->setActiveAction(action_);
        else if (auto* owner = qobject_cast<QMenu*>(owner_.data())) owner->setActiveAction(action_);
    } else if (name == pressAction()) {
        // The pop-up is hidden before the trigger, so that the command runs with the menu already
        // closed.
        if (auto* menu = qobject_cast<QMenu*>(owner_.data())) menu->hide();
        action_->trigger();
    }
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString& name) const {
    if (!action_ || name != pressAction()) return {};
    const QString key = shortcutOf(action_->text());
    return key.isEmpty() ? QStringList() : QStringList{key};
}
