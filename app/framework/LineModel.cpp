/*
 * Holds a list's lines for a Qt view, in order of adding or sorted. Added lines wait in pending_,
 * unseen by the view, until merge() moves them into lines_ in one step, so a long run of additions
 * costs one sort and one notification. Rows, data and line() read lines_ alone.
 */
#include "LineModel.h"
#include <algorithm>
#include <iterator>
#include "Element.h"

LineModel::LineModel(bool sorted, QObject* parent) : QAbstractListModel(parent), sorted_(sorted) {}

bool LineModel::lineBefore(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only ASCII letters fold; other bytes compare as unsigned values, so bytes from 0x80 up
        // sort after ASCII.
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Equal without regard to case: the bytes decide.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char p, char q) { return static_cast<unsigned char>(p) < static_cast<unsigned char>(q); });
}

int LineModel::add(std::string line) {
    pending_.push_back(std::move(line));
    return count() - 1;
}

void LineModel::clear() {
    beginResetModel();
    lines_.clear();
    pending_.clear();
    endResetModel();
}

int LineModel::merge(int keepRow) {
    if (pending_.empty()) return keepRow;
    if (!sorted_) {
        int first = int(lines_.size());
        // Qt takes the last row inclusively: two lines added to three are rows 3 to 4.
        beginInsertRows(QModelIndex(), first, first + int(pending_.size()) - 1);
        std::move(pending_.begin(), pending_.end(), std::back_inserter(lines_));
        pending_.clear();
        endInsertRows();
        return keepRow;
    }
    std::stable_sort(pending_.begin(), pending_.end(), lineBefore);
    int moved = keepRow;
    if (keepRow >= 0 && keepRow < int(lines_.size())) {
        // Lines equal to the kept one go after it, as the merge below places them.
        auto before = std::lower_bound(pending_.begin(), pending_.end(), lines_[std::size_t(keepRow)], lineBefore);
        // The kept line moves down by the pending lines that sort before it: with b, d kept at row
        // 1 and a, c, d pending, two precede d, so it lands at row 3.
        moved = keepRow + int(before - pending_.begin());
    }
    // New lines may land anywhere, so the whole model is reset; views drop their selection then,
    // and the returned row lets the caller restore it.
    beginResetModel();
    std::vector<std::string> merged;
    merged.reserve(lines_.size() + pending_.size());
    std::merge(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()),
               std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
               std::back_inserter(merged), lineBefore);
    lines_ = std::move(merged);
    pending_.clear();
    endResetModel();
    return moved;
}

const std::string* LineModel::line(int index) const {
    if (index < 0 || index >= int(lines_.size())) return nullptr;
    // The pointer holds only until the next merge() or clear().
    return &lines_[std::size_t(index)];
}

int LineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return {};
    if (role == Qt::DisplayRole)
        return layer::displayText(lines_[std::size_t(index.row())]);
    return {};
}
