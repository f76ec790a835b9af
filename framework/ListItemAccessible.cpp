/*
 * Answers questions about one line by its row number, looking the answer up in the view each time.
 * It keeps no copy of text, place or selection, so the answers follow the list. Text, rectangle,
 * state and actions check isValid first, because the view may be gone or the list shorter than
 * when the item was made.
 */
#include "ListItemAccessible.h"
#include <QItemSelectionModel>
#include <QWidget>
#include <QWindow>
#include "LineModel.h"
#include "ListView.h"

ListItemAccessible::ListItemAccessible(ListView* view, int row) : view_(view), row_(row) {}

bool ListItemAccessible::isValid() const { return view_ && row_ >= 0 && row_ < view_->lines()->rowCount(); }

QWindow* ListItemAccessible::window() const {
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ListItemAccessible::parent() const {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QString ListItemAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name) return {};
    return view_->lines()->data(view_->lines()->index(row_), Qt::DisplayRole).toString();
}

QRect ListItemAccessible::rect() const {
    if (!isValid()) return {};
    QRect r = view_->visualRect(view_->lines()->index(row_));
    // visualRect is relative to the viewport; the caller wants screen coordinates.
    return r.translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State ListItemAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    const QModelIndex index = view_->lines()->index(row_);
    if (view_->selectionModel()->isSelected(index)) s.selected = true;
    // The caret's line is active even without the focus; focused needs both.
    if (view_->currentIndex() == index) {
        s.active = true;
        if (view_->hasFocus()) s.focused = true;
    }
    // A line that shows only in part still counts as visible.
    if (!view_->viewport()->rect().intersects(view_->visualRect(index))) {
        s.invisible = true;
        s.offscreen = true;
    }
    return s;
}

void* ListItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    // With several base classes the sub-objects lie at different addresses, so a plain this
    // returned as void* would be misread by the caller.
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

bool ListItemAccessible::isSelected() const {
    return isValid() && view_->selectionModel()->isSelected(view_->lines()->index(row_));
}

QStringList ListItemAccessible::actionNames() const {
    return {toggleAction(), setFocusAction()};
}

// Both pick the line, as a click does; a list box has no line without a
// selection to toggle to.
void ListItemAccessible::doAction(const QString& name) {
    if (!isValid()) return;
    if (name == toggleAction() || name == setFocusAction()) view_->selectRow(row_);
}
