/*
 * Lets a single list line be read as a list item, a table cell and a target for actions at once.
 * It is a leaf without children, headers or a QObject of its own, and its table is the same object
 * as its parent. Its only state is the view and a row number.
 */
#pragma once
#include <QAccessibleInterface>
#include <QPointer>

class ListView;

// One line of a list box as an assistive technology reads it: its text, and
// whether it is the selected line or the caret's.
class ListItemAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    ListItemAccessible(ListView* view, int row);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    // Lines cannot be edited through this interface, so the request is ignored.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Turns null when the view is destroyed, which isValid, window and parent test for.
    QPointer<ListView> view_;
    // Not adjusted when lines move, which is why ListAccessible drops its items on a model change.
    int row_;
};
