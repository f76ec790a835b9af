#pragma once
#include <QTreeView>
#include <string>
#include <vector>

class QStandardItemModel;
class ReportCells;

// The view of a report list: rows of cells under column headers, one
// selected row at most, whole rows selected; a click on a header is
// reported, the program decides the order.
class ReportView : public QTreeView {
public:
    explicit ReportView(QWidget* parent);

    // looks: ReportCells::Look of each column. A column is never narrower
    // than its heading with the sort arrow beside it.
    void setColumns(const std::vector<std::string>& titles, const std::vector<int>& widths,
                    const std::vector<unsigned>& looks = {});
    // tips: plain text shown over a cell, by row and column ("" or missing: none).
    void setRows(const std::vector<std::vector<std::string>>& rows,
                 const std::vector<std::vector<std::string>>& tips = {});
    int addRow(const std::vector<std::string>& cells);
    void clearRows();
    int rowCount() const;
    int columnCount() const;
    std::string cell(int row, int column) const;   // UTF-8 as shown
    std::string columnTitle(int column) const;
    // A cell as painted at its column's width: the text that shows (cut as
    // the column cuts it), whether it keeps to the right, its tooltip.
    struct ShownCell {
        std::string text, toolTip;
        bool rightAligned = false;
    };
    ShownCell shownCell(int row, int column) const;
    // The heading of that column shows whole with the sort arrow beside it.
    bool headingFits(int column) const;
    void setColumnToolTip(int column, const std::string& text);
    int selectedRow() const;
    void selectRow(int row);   // -1 clears
    void showSortColumn(int column, bool descending);   // -1: none
    int sortColumnShown(bool* descending) const;
    // Off: the headings are no buttons and no order is offered.
    void setSortable(bool sortable);
    bool sortable() const { return sortable_; }

protected:
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The Menu key, Shift+F10 and a right click offer the columns' orders,
    // which the keyboard reaches no other way; one chosen is reported as a
    // click on its heading.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The caret's row shows its focus rectangle however the focus came; with
    // the focus and no current row, on the first row, which the first arrow
    // key picks.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;

private:
    int headingWidth(int column) const;
    void keepHeadingsWhole();
    void offerOrders(const QPoint& where, bool byKeyboard);

    QStandardItemModel* model_;
    ReportCells* cells_;
    bool sortable_ = true;
};
