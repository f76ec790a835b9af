/*
 * Shows rows of text in a flat, read-only tree view over a QStandardItemModel, with one whole row
 * selected at a time. Column looks are kept in the ReportCells delegate and read back whenever an
 * item is built, so setColumns has to come before setRows or addRow, which also take their column
 * count from the model. The rows are not sorted here: a heading click and the sort menu both end
 * in the header's sectionClicked, and showSortColumn only sets the arrow. setRows replaces the
 * whole model, so items and indexes of the old one must not be kept.
 */
#include "ReportView.h"
#include <algorithm>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolTip>
#include "Element.h"
#include "ReportCells.h"

namespace {

// The caller hands the item to a model, which then owns it. The alignment is stored in the item
// for the headings' sake, since the delegate draws only the cells.
QStandardItem* itemOf(const std::string& text, unsigned look = ReportCells::plain) {
    auto* item = new QStandardItem(layer::displayText(text));
    item->setEditable(false);
    if (look & ReportCells::number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

ReportView::ReportView(QWidget* parent)
    : QTreeView(parent), model_(new QStandardItemModel(this)), cells_(new ReportCells(this)) {
    setModel(model_);
    setItemDelegate(cells_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With the view's own sorting off, a click on a heading emits sectionClicked and leaves the
    // rows in the order they were given.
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

void ReportView::setColumns(const std::vector<std::string>& titles, const std::vector<int>& widths,
                            const std::vector<unsigned>& looks) {
    // The looks go in first, because the heading items below are built from them.
    cells_->setLooks(looks);
    model_->setColumnCount(int(titles.size()));
    for (std::size_t i = 0; i < titles.size(); ++i)
        model_->setHorizontalHeaderItem(int(i), itemOf(titles[i], cells_->look(int(i))));
    // A width of zero or less leaves the column as it is, and widths beyond the last title are
    // ignored.
    for (std::size_t i = 0; i < widths.size() && i < titles.size(); ++i)
        if (widths[i] > 0) setColumnWidth(int(i), widths[i]);
    keepHeadingsWhole();
}

void ReportView::keepHeadingsWhole() {
    // The last column stretches over what the others leave.
    const int last = model_->columnCount() - 1;
    // Columns are only ever widened here, so a width already larger than its heading needs is
    // kept.
    for (int c = 0; c < last; ++c) setColumnWidth(c, std::max(columnWidth(c), headingWidth(c)));
}

void ReportView::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    // The list's font comes after its columns; the headings grow with it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) keepHeadingsWhole();
}

// The width a heading needs with its sort arrow. With a text of 60 pixels, a margin of 4 and a
// height of 24 it is 60 + 16 + 12 + 8 = 96.
int ReportView::headingWidth(int column) const {
    const QHeaderView* h = header();
    const QFontMetrics metrics(h->font());
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // The style keeps half the header's height and two margins for the
    // arrow, and a margin on either side of the label.
    const int height = std::max(h->sizeHint().height(), metrics.height() + 2 * margin);
    return metrics.horizontalAdvance(model_->headerData(column, Qt::Horizontal).toString()) + 4 * margin +
           height / 2 + 2 * margin;
}

// Replaces all rows; the selection and the current row go with the old model. Cells beyond the
// columns are dropped, a short row leaves its last cells without an item, and tips may be shorter
// than rows or hold empty texts for cells without one.
void ReportView::setRows(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<std::vector<std::string>>& tips) {
    // Filled detached from the view: one reset instead of a signal per row.
    const int columns = model_->columnCount();
    auto* fresh = new QStandardItemModel(int(rows.size()), columns, this);
    // The old model owns its heading items and deletes them with itself, so the new one gets
    // clones, which carry the titles, alignments and tooltips over.
    for (int c = 0; c < columns; ++c)
        if (QStandardItem* h = model_->horizontalHeaderItem(c)) fresh->setHorizontalHeaderItem(c, h->clone());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns && c < int(rows[r].size()); ++c) {
            QStandardItem* item = itemOf(rows[r][std::size_t(c)], cells_->look(c));
            if (r < tips.size() && std::size_t(c) < tips[r].size() && !tips[r][std::size_t(c)].empty())
                item->setToolTip(layer::displayText(tips[r][std::size_t(c)]));
            fresh->setItem(int(r), c, item);
        }
    // The header lays out its sections anew for another model, so the widths are read before the
    // swap and put back after it.
    std::vector<int> widths;
    for (int c = 0; c < columns; ++c) widths.push_back(columnWidth(c));
    QAbstractItemModel* old = model_;
    // Fetched before setModel, which gives the view a new selection model and would leave no way
    // to reach this one.
    QItemSelectionModel* oldSelection = selectionModel();
    model_ = fresh;
    setModel(model_);
    delete oldSelection;   // the view does not delete the one it replaces
    old->deleteLater();
    for (int c = 0; c < columns; ++c) setColumnWidth(c, widths[std::size_t(c)]);
}

// Appends one row and returns its index. Unlike in setRows, a missing cell still gets an item,
// with an empty text; surplus cells are ignored.
int ReportView::addRow(const std::vector<std::string>& cells) {
    QList<QStandardItem*> row;
    for (int c = 0; c < model_->columnCount(); ++c)
        row.append(itemOf(c < int(cells.size()) ? cells[std::size_t(c)] : std::string(), cells_->look(c)));
    model_->appendRow(row);
    return model_->rowCount() - 1;
}

// Removes the rows only: the headings, column widths and looks stay for the next filling.
void ReportView::clearRows() { model_->removeRows(0, model_->rowCount()); }

int ReportView::rowCount() const { return model_->rowCount(); }

int ReportView::columnCount() const { return model_->columnCount(); }

// Gives the text as the model holds it, already through displayText and not shortened as on
// screen. A position without an item gives an empty string.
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

// Works out what a cell looks like when painted, by the same delegate option and style the view
// uses: the text after shortening, its alignment and its tooltip. An invalid position returns a
// default ShownCell.
ReportView::ShownCell ReportView::shownCell(int row, int column) const {
    ShownCell shown;
    const QModelIndex index = model_->index(row, column);
    if (!index.isValid()) return shown;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // Without a rectangle from the view, one as wide as the column stands in, so the text is still
    // cut to the column's width.
    if (option.rect.isEmpty()) option.rect = QRect(0, 0, columnWidth(column), sizeHintForRow(row));
    cells_->cellOption(&option, index);
    const QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    // The item view leaves a margin either side of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // For a text rectangle of 100 pixels and a margin of 3, the text is cut to 94.
    shown.text = utf8(option.fontMetrics.elidedText(option.text, option.textElideMode, textRect.width() - 2 * margin));
    shown.rightAligned = (option.displayAlignment & Qt::AlignRight) != 0;
    shown.toolTip = utf8(index.data(Qt::ToolTipRole).toString());
    return shown;
}

// Asks the style where it puts label and arrow at the column's present width; the heading fits if
// its text is no wider than the label and does not touch the arrow.
bool ReportView::headingFits(int column) const {
    const QHeaderView* h = header();
    QStyleOptionHeader option;
    option.initFrom(h);
    option.state |= QStyle::State_Horizontal;
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = model_->headerData(column, Qt::Horizontal).toString();
    option.textAlignment = Qt::Alignment(model_->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    // Set whether or not an arrow is shown now, so a heading that fits goes on fitting once its
    // column is sorted.
    option.sortIndicator = QStyleOptionHeader::SortDown;
    option.rect = QRect(0, 0, h->sectionSize(column), std::max(h->height(), h->sizeHint().height()));
    const QRect label = h->style()->subElementRect(QStyle::SE_HeaderLabel, &option, h);
    const QRect arrow = h->style()->subElementRect(QStyle::SE_HeaderArrow, &option, h);
    const int wanted = QFontMetrics(h->font()).horizontalAdvance(option.text);
    QRect text = label;
    // Narrows the label to the part the text covers. In a label from 0 to 99, a text of 60 starts
    // at 39 if right aligned and otherwise ends at 59, so an arrow at 80 to 95 collides only with
    // the first.
    if (option.textAlignment & Qt::AlignRight) text.setLeft(label.right() - wanted);
    else text.setWidth(wanted);
    return wanted <= label.width() && !text.intersects(arrow);
}

bool ReportView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A tooltip is plain text: a file name with markup in it shows as typed.
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString tip = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
        // Hides a tip still up from another cell. Returning true keeps the base class from
        // handling the event as well.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Escaping keeps the text literal inside the paragraph, whose style preserves line breaks
        // and runs of spaces. Given the cell's rectangle, the tip goes away when the mouse leaves
        // the cell.
        QToolTip::showText(help->globalPos(), "<p style='white-space:pre'>" + tip.toHtmlEscaped() + "</p>", viewport(),
                           visualRect(index));
        return true;
    }
    return QTreeView::viewportEvent(event);

}

// Needs the heading item to exist, else it does nothing. setColumns puts in new items without
// tips, so call this after it; setRows keeps them.
void ReportView::setColumnToolTip(int column, const std::string& text) {
    if (QStandardItem* item = model_->horizontalHeaderItem(column)) item->setToolTip(QString::fromUtf8(text.c_str()));
}

int ReportView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row out of range, such as -1, clears the selection but leaves the current index where it was.
void ReportView::selectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    QModelIndex index = model_->index(row, 0);
    // Rows extends the selection to every column, which selectedRow relies on: selectedRows
    // reports only rows selected in full.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void ReportView::showSortColumn(int column, bool descending) {
    if (column < 0) {
        header()->setSortIndicatorShown(false);
        return;
    }
    // Columns may have been narrowed since, so they get room for the arrow before it appears.
    keepHeadingsWhole();
    header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
}

// Returns -1 and leaves descending untouched while no arrow is shown, so a caller sets its own
// default first.
int ReportView::sortColumnShown(bool* descending) const {
    if (!header()->isSortIndicatorShown()) return -1;
    if (descending) *descending = header()->sortIndicatorOrder() == Qt::DescendingOrder;
    return header()->sortIndicatorSection();
}

// Governs the sort menu too: without it the menu keys go to QTreeView and context menu requests
// are ignored.
void ReportView::setSortable(bool sortable) {
    sortable_ = sortable;
    header()->setSectionsClickable(sortable);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!sortable_ || !(menuKey || shiftF10)) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // Under the caret's row, or at the top of the list without one.
    const QRect row = currentIndex().isValid() ? visualRect(currentIndex()) : QRect();
    const QPoint at = row.isValid() ? QPoint(row.left() + 8, row.bottom()) : QPoint(8, 8);
    offerOrders(viewport()->mapToGlobal(at), true);
    event->accept();
}

void ReportView::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard's request came as a key press, above.
    if (!sortable_ || event->reason() == QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    offerOrders(event->globalPos(), false);
    event->accept();
}

void ReportView::offerOrders(const QPoint& where, bool byKeyboard) {
    if (model_->columnCount() == 0) return;
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to outlive this call; it deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTitle(QStringLiteral("Sort"));
    bool descending = false;
    const int shown = sortColumnShown(&descending);
    QString taken;
    for (int c = 0; c < model_->columnCount(); ++c) {
        QString title = model_->headerData(c, Qt::Horizontal).toString();
        // Each item's access key is the first letter of its heading that no
        // item before it has.
        for (int i = 0; i < title.size(); ++i) {
            const QChar letter = title[i].toLower();
            if (!letter.isLetterOrNumber() || taken.contains(letter)) continue;
            taken += letter;
            title.insert(i, QLatin1Char('&'));
            break;
        }
        QAction* order = menu->addAction(QStringLiteral("Sort by ") + title);
        order->setCheckable(true);
        // While no arrow is shown, shown is -1 and no item is checked.
        order->setChecked(c == shown);
        // Goes the way of a heading click, so whoever listens to sectionClicked serves mouse and
        // menu alike; only the column is passed on, not a direction.
        QObject::connect(order, &QAction::triggered, this, [this, c] { Q_EMIT header()->sectionClicked(c); });
    }
    menu->popup(where);
    // From the keyboard the order shown (else the first) is where the
    // arrows start, and what a screen reader says first.
    if (byKeyboard && !menu->actions().isEmpty())
        menu->setActiveAction(shown >= 0 && shown < menu->actions().size() ? menu->actions()[shown] : menu->actions()[0]);
}

void ReportView::focusInEvent(QFocusEvent* event) {
    // As in a list box: the focus alone selects nothing.
    bool hadCurrent = currentIndex().isValid();
    QTreeView::focusInEvent(event);
    if (!hadCurrent && selectedRow() < 0) selectionModel()->clearCurrentIndex();
}

void ReportView::initViewItemOption(QStyleOptionViewItem* option) const {
    QTreeView::initViewItemOption(option);
    // Some styles draw the focus frame only in this state, which normally follows keyboard use;
    // setting it shows the frame after a mouse click as well.
    option->state |= QStyle::State_KeyboardFocusChange;
}

void ReportView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    // Goes with focusInEvent: a focused list without a current row would show no focus at all, so
    // its first row gets a frame without being selected. An empty list draws no row and so no
    // frame.
    if (index.row() != 0 || currentIndex().isValid() || !(hasFocus() || viewport()->hasFocus())) return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    // Spans the viewport from its left edge, not just the columns, whatever the horizontal
    // scrolling.
    focus.rect = QRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
}
