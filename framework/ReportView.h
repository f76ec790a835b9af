#pragma once
#include <QTreeView>
#include <string>
#include <vector>

class QStandardItemModel;

// The view of a report list: rows of cells under column headers, one
// selected row at most, whole rows selected; a click on a header is
// reported, the program decides the order.
class ReportView : public QTreeView {
public:
    explicit ReportView(QWidget* parent);

    void setColumns(const std::vector<std::string>& titles, const std::vector<int>& widths);
    void setRows(const std::vector<std::vector<std::string>>& rows);
    int addRow(const std::vector<std::string>& cells);
    void clearRows();
    int rowCount() const;
    int columnCount() const;
    std::string cell(int row, int column) const;   // UTF-8 as shown
    std::string columnTitle(int column) const;
    void setColumnToolTip(int column, const std::string& text);
    int selectedRow() const;
    void selectRow(int row);   // -1 clears
    void showSortColumn(int column, bool descending);   // -1: none
    int sortColumnShown(bool* descending) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    // The caret's row shows its focus rectangle however the focus came; with
    // the focus and no current row, on the first row, which the first arrow
    // key picks.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;

private:
    void widenToTitles();
    QStandardItemModel* model_;
};
