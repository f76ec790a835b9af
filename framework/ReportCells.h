#pragma once
#include <QStyledItemDelegate>
#include <vector>

// How a report list's cells are drawn, column by column: numbers right
// aligned, and a column whose texts differ at their ends cut in the middle
// rather than at the end, so what tells them apart stays in sight.
class ReportCells : public QStyledItemDelegate {
public:
    enum Look : unsigned { plain = 0, number = 1, cutInMiddle = 2 };

    explicit ReportCells(QObject* parent) : QStyledItemDelegate(parent) {}

    void setLooks(std::vector<unsigned> looks) { looks_ = std::move(looks); }
    unsigned look(int column) const {
        return column >= 0 && column < int(looks_.size()) ? looks_[std::size_t(column)] : plain;
    }
    // The option a cell is painted with.
    void cellOption(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::vector<unsigned> looks_;
};
