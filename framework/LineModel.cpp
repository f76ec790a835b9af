#include "LineModel.h"
#include "Element.h"

LineModel::LineModel(bool sorted, QObject* parent) : QAbstractListModel(parent), sorted_(sorted), lines_(sorted) {}

void LineModel::clear() {
    lines_.settle();
    beginResetModel();
    lines_.clear();
    endResetModel();
}

int LineModel::merge(int keepRow) {
    if (lines_.waiting() == 0) return keepRow;
    if (!sorted_) {
        const int first = int(lines_.merged());
        beginInsertRows(QModelIndex(), first, first + int(lines_.waiting()) - 1);
        lines_.merge();
        endInsertRows();
        return keepRow;
    }
    beginResetModel();
    const int moved = lines_.merge(keepRow);
    endResetModel();
    return moved;
}

int LineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.merged());
}

QModelIndex LineModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= int(lines_.merged()) || column != 0 || parent.isValid()) return {};
    return createIndex(row, column);
}

// Only the lines on screen are asked for, so only they are decoded; the top
// of a new list is painted while the rest fills.
QVariant LineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.merged())) return {};
    if (role != Qt::DisplayRole) return {};
    return layer::displayText(lines_.shown(std::size_t(index.row())));
}
