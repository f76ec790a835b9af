#pragma once
#include <QAccessibleWidget>
#include <functional>
#include <unordered_map>

class ListView;

// What an assistive technology reads of a list box: a list whose items are
// its lines, with their count, the selected line and the caret's line. The
// items are made only when asked for, as a list may hold a million lines,
// and dropped when the lines change.
class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListAccessible(ListView* view);
    ~ListAccessible() override;

    // Whether events are worth making: a screen reader listens, or a test
    // records them.
    static bool listening();
    // Sends the event on, and to the recorder when one is set.
    static void notify(QAccessibleEvent* event);
    static void setRecorder(std::function<void(QAccessibleEvent*)> recorder);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // A list without a name of its own has its window's: the list is what
    // the window is about.
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    ListView* view() const;
    void forgetItems();

    mutable std::unordered_map<int, QAccessible::Id> items_;   // by line
};
