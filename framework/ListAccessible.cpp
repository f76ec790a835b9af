/*
 * Presents a ListView to assistive technologies as a list that can also be read as a one-column
 * table. Items are made in child() on first request, registered with Qt and cached by row in
 * items_; the lookups by point, caret, cell and selection all go through it. A model change
 * empties the cache. Selection is not stored here but read from and set on the view, which has at
 * most one selected row.
 */
#include "ListAccessible.h"
#include <QItemSelectionModel>
#include "LineModel.h"
#include "ListItemAccessible.h"
#include "ListView.h"

namespace {

std::function<void(QAccessibleEvent*)>& recorder() {
    static std::function<void(QAccessibleEvent*)> r;
    return r;
}

}  // namespace

ListAccessible::ListAccessible(ListView* view) : QAccessibleWidget(view, QAccessible::List) {}

ListAccessible::~ListAccessible() { forgetItems(); }

bool ListAccessible::listening() { return QAccessible::isActive() || recorder(); }

void ListAccessible::notify(QAccessibleEvent* event) {
    if (recorder()) recorder()(event);
    QAccessible::updateAccessibility(event);
}

void ListAccessible::setRecorder(std::function<void(QAccessibleEvent*)> r) { recorder() = std::move(r); }

ListView* ListAccessible::view() const { return static_cast<ListView*>(widget()); }

// Deleting by id destroys the item as well as its registration, so item pointers handed out
// earlier are no longer valid.
void ListAccessible::forgetItems() {
    for (const auto& [row, id] : items_) QAccessible::deleteAccessibleInterface(id);
    items_.clear();
}

QAccessible::Role ListAccessible::role() const { return QAccessible::List; }

QAccessible::State ListAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    return s;
}

QString ListAccessible::text(QAccessible::Text t) const {
    QString own = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || !own.isEmpty()) return own;
    // Climbs to the nearest parent with a window title; if there is none, the name stays empty.
    for (const QWidget* w = widget()->parentWidget(); w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty()) return w->windowTitle();
    return own;
}

// Counts merged lines only; lines still waiting in the model have no item yet.
int ListAccessible::childCount() const { return view()->lines()->rowCount(); }

QAccessibleInterface* ListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // A cached id may no longer have an interface behind it; then a new item is made and its id
    // replaces the old one.
    if (auto found = items_.find(index); found != items_.end())
        if (QAccessibleInterface* item = QAccessible::accessibleInterface(found->second)) return item;
    auto* item = new ListItemAccessible(view(), index);
    items_[index] = QAccessible::registerAccessibleInterface(item);
    return item;
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // An item of another list has another parent and gets -1.
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell ? cell->rowIndex() : -1;
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates, while indexAt expects those of the viewport.
    const QPoint point = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(point);
    return index.isValid() ? child(index.row()) : nullptr;
}

// Gives the caret's line whether or not the list has the focus.
QAccessibleInterface* ListAccessible::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    return current.isValid() ? child(current.row()) : nullptr;
}

void* ListAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast picks the right base sub-object; the base class does not know of the table
    // interface.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* ListAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

int ListAccessible::selectedCellCount() const { return selectedRowCount(); }

QList<QAccessibleInterface*> ListAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        if (QAccessibleInterface* item = child(row)) cells.append(item);
    return cells;
}

int ListAccessible::selectedRowCount() const { return view()->selectedRow() < 0 ? 0 : 1; }

QList<int> ListAccessible::selectedRows() const {
    const int row = view()->selectedRow();
    return row < 0 ? QList<int>() : QList<int>{row};
}

// selectedRow() is -1 without a selection, so without the first test row -1 would pass as
// selected.
bool ListAccessible::isRowSelected(int row) const { return row >= 0 && view()->selectedRow() == row; }

bool ListAccessible::selectRow(int row) {
    if (row < 0 || row >= childCount()) return false;
    view()->selectRow(row);
    return true;
}

bool ListAccessible::unselectRow(int row) {
    if (!isRowSelected(row)) return false;
    // Clears the selection but leaves the caret where it is.
    view()->selectRow(-1);
    return true;
}

// Lines added, removed or sorted into place: an item made for a line may
// now stand for another.
void ListAccessible::modelChange(QAccessibleTableModelChangeEvent*) { forgetItems(); }
