#include "ReportView.h"
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include "Element.h"

namespace {

QStandardItem* itemOf(const std::string& text) {
    auto* item = new QStandardItem(layer::displayText(text));
    item->setEditable(false);
    return item;
}

}  // namespace

ReportView::ReportView(QWidget* parent) : QTreeView(parent), model_(new QStandardItemModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
}

void ReportView::setColumns(const std::vector<std::string>& titles, const std::vector<int>& widths) {
    model_->setColumnCount(int(titles.size()));
    for (std::size_t i = 0; i < titles.size(); ++i)
        model_->setHorizontalHeaderItem(int(i), itemOf(titles[i]));
    for (std::size_t i = 0; i < widths.size() && i < titles.size(); ++i)
        if (widths[i] > 0) setColumnWidth(int(i), widths[i]);
    widenToTitles();
}

// A width given in pixels is the least a column gets: its title, in the
// header's font and beside the order mark, is never cut off.
void ReportView::widenToTitles() {
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int needed = header()->sectionSizeHint(c);
        if (columnWidth(c) < needed) setColumnWidth(c, needed);
    }
}

void ReportView::setRows(const std::vector<std::vector<std::string>>& rows) {
    // Filled detached from the view: one reset instead of a signal per row.
    const int columns = model_->columnCount();
    auto* fresh = new QStandardItemModel(int(rows.size()), columns, this);
    for (int c = 0; c < columns; ++c)
        if (QStandardItem* h = model_->horizontalHeaderItem(c)) fresh->setHorizontalHeaderItem(c, h->clone());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns && c < int(rows[r].size()); ++c)
            fresh->setItem(int(r), c, itemOf(rows[r][std::size_t(c)]));
    std::vector<int> widths;
    for (int c = 0; c < columns; ++c) widths.push_back(columnWidth(c));
    QAbstractItemModel* old = model_;
    QItemSelectionModel* oldSelection = selectionModel();
    model_ = fresh;
    setModel(model_);
    delete oldSelection;   // the view does not delete the one it replaces
    old->deleteLater();
    for (int c = 0; c < columns; ++c) setColumnWidth(c, widths[std::size_t(c)]);
}

int ReportView::addRow(const std::vector<std::string>& cells) {
    QList<QStandardItem*> row;
    for (int c = 0; c < model_->columnCount(); ++c)
        row.append(itemOf(c < int(cells.size()) ? cells[std::size_t(c)] : std::string()));
    model_->appendRow(row);
    return model_->rowCount() - 1;
}

void ReportView::clearRows() { model_->removeRows(0, model_->rowCount()); }

int ReportView::rowCount() const { return model_->rowCount(); }

int ReportView::columnCount() const { return model_->columnCount(); }

std::string ReportView::cell(int row, int column) const {
    QStandardItem* item = model_->item(row, column);
    if (!item) return {};
    const QByteArray bytes = item->text().toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string ReportView::columnTitle(int column) const {
    QStandardItem* item = model_->horizontalHeaderItem(column);
    if (!item) return {};
    const QByteArray bytes = item->text().toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void ReportView::setColumnToolTip(int column, const std::string& text) {
    if (QStandardItem* item = model_->horizontalHeaderItem(column)) item->setToolTip(QString::fromUtf8(text.c_str()));
}

int ReportView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ReportView::selectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void ReportView::showSortColumn(int column, bool descending) {
    if (column < 0) {
        header()->setSortIndicatorShown(false);
        return;
    }
    header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    widenToTitles();
}

int ReportView::sortColumnShown(bool* descending) const {
    if (!header()->isSortIndicatorShown()) return -1;
    if (descending) *descending = header()->sortIndicatorOrder() == Qt::DescendingOrder;
    return header()->sortIndicatorSection();
}

void ReportView::focusInEvent(QFocusEvent* event) {
    // As in a list box: the focus alone selects nothing.
    bool hadCurrent = currentIndex().isValid();
    QTreeView::focusInEvent(event);
    if (!hadCurrent && selectedRow() < 0) selectionModel()->clearCurrentIndex();
}

void ReportView::initViewItemOption(QStyleOptionViewItem* option) const {
    QTreeView::initViewItemOption(option);
    option->state |= QStyle::State_KeyboardFocusChange;
}

void ReportView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (index.row() != 0 || currentIndex().isValid() || !(hasFocus() || viewport()->hasFocus())) return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    focus.rect = QRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
}
