/*
 * Shows a one-column list whose rows are all equally high, so that rows and pixels convert by
 * plain arithmetic and no layout is kept per row. New lines wait in the model until a merge, which
 * runs from a zero timer or earlier, when painting, the mouse, the wheel or a key needs the rows.
 * The vertical bar counts lines while the viewport works in pixels; verticalOffset and
 * rowsCrossing convert between them. Caret and selection live in the selection model, and their
 * changes are announced through ListAccessible.
 */
#include "ListView.h"
#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include "Element.h"
#include "LineModel.h"
#include "ListAccessible.h"

namespace {

// Every line as high as the font and as wide as the horizontal extent (or the
// view).
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(ListView* view) : QStyledItemDelegate(view), view_(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        int width = std::max(view_->horizontalExtent(), view_->viewport()->width());
        return QSize(width, option.fontMetrics.height());
    }

private:
    ListView* view_;
};

}  // namespace

ListView::ListView(QWidget* parent, bool sorted, bool horizontalBar, bool verticalBar)
    : QAbstractItemView(parent), model_(new LineModel(sorted, this)), horizontalBar_(horizontalBar) {
    setModel(model_);
    // The delegate, like the model above, is a child of the view and is deleted with it.
    setItemDelegate(new LineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The bar's value is used as a row number throughout, as in topRow.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

// At least 1, because rowsCrossing and linesPerPage divide by it.
int ListView::rowHeight() const { return std::max(fontMetrics().height(), 1); }

// Never narrower than the viewport, so a click to the right of a short text still hits its line.
int ListView::lineWidth() const { return std::max(extent_, viewport()->width()); }

// Counts whole lines: 100 pixels with lines of 16 give 6. The result is 0 when the viewport is
// lower than one line.
int ListView::linesPerPage() const { return viewport()->height() / rowHeight(); }

int ListView::topRow() const { return verticalScrollBar()->value(); }

// Returns the first and last row touched between two viewport heights; first is greater than last
// when there is none. With lines of 16 and row 10 at the top, heights 0 to 40 become 160 to 200,
// which are rows 10 to 12.
std::pair<int, int> ListView::rowsCrossing(int top, int bottom) const {
    const int height = rowHeight();
    const int from = top + verticalOffset(), to = bottom + verticalOffset();
    // Integer division rounds towards zero, so without this test a height just above the list
    // would count as row 0.
    if (to < 0) return {0, -1};
    return {std::max(from, 0) / height, std::min(to / height, model_->rowCount() - 1)};
}

int ListView::rowAtHeight(int y) const {
    const auto [first, last] = rowsCrossing(y, y);
    // Below the last line the pair is out of order: a height at row 12 of a ten-line list gives
    // {12, 9}, hence -1.
    return first <= last ? first : -1;
}

QRect ListView::visualRect(const QModelIndex& index) const {
    // An index of another model or past the end gives an empty rectangle, which scrollTo takes as
    // nothing to do.
    if (!index.isValid() || index.model() != model_ || index.row() >= model_->rowCount()) return {};
    const int height = rowHeight();
    return QRect(-horizontalOffset(), index.row() * height - verticalOffset(), lineWidth(), height);
}

QModelIndex ListView::indexAt(const QPoint& point) const {
    const int x = point.x() + horizontalOffset();
    if (x < 0 || x >= lineWidth()) return {};
    const int row = rowAtHeight(point.y());
    return row < 0 ? QModelIndex() : model_->index(row, 0);
}

int ListView::horizontalOffset() const {
    const QScrollBar* bar = horizontalScrollBar();
    // Right to left, the content starts at the bar's maximum: with maximum 300, a value of 300
    // means offset 0.
    return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
}

int ListView::verticalOffset() const { return topRow() * rowHeight(); }

bool ListView::isIndexHidden(const QModelIndex&) const { return false; }

// Scrolled a line at a time: the line asked for at the top, at the bottom,
// in the middle, or just into view.
void ListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const QRect rect = visualRect(index);
    if (!rect.isValid()) return;
    const QRect area = viewport()->rect();
    // A line above the area goes to the top and one below it to the bottom, so the list moves no
    // further than it must.
    if (hint == EnsureVisible) {
        if (area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        if (rect.top() < area.top())
            hint = PositionAtTop;
        else if (rect.bottom() > area.bottom())
            hint = PositionAtBottom;
        else
            return;   // in view, only too wide to be seen whole
    }
    const int row = index.row();
    // The lines that end at this one and fit the viewport.
    const int above = std::min(std::max(linesPerPage(), 1), row + 1);
    // With 6 lines to a page, row 20 puts row 20, 15 or 17 at the top for top, bottom or centre.
    // For row 2, above is 3, which keeps the result from going below 0.
    int top = row;
    if (hint == PositionAtBottom) top = row - above + 1;
    if (hint == PositionAtCenter) top = row - above / 2;
    verticalScrollBar()->setValue(top);
}

// Up and down a line, a page less a line, to either end; nothing to either
// side, all lines being in one column. Without a current line every move
// comes to the first.
QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = model_->rowCount();
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return count > 0 ? model_->index(0, 0) : QModelIndex();
    const int row = current.row();
    // When one line fills the viewport, linesPerPage() - 1 is 0 or less, so the page keys move by
    // a single line instead.
    const bool pageIsALine = rowHeight() >= viewport()->height();
    int to = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        to = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        to = row + 1;
        break;
    case MovePageUp:
        to = pageIsALine ? row - 1 : row - linesPerPage() + 1;
        break;
    case MovePageDown:
        // With 6 whole lines shown, row 10 goes to row 15; a step past the end is caught by the
        // clamp below.
        to = pageIsALine ? row + 1 : row + linesPerPage() - 1;
        break;
    case MoveHome:
        to = 0;
        break;
    case MoveEnd:
        to = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // A valid current index means there is at least one line, so the upper bound is not below the
    // lower.
    return model_->index(std::clamp(to, 0, count - 1), 0);
}

void ListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    QItemSelection selection;
    // Outside a drag both edges must fall on a line; if either lies below the last line, nothing
    // is picked.
    int first = rowAtHeight(rect.top()), last = rowAtHeight(rect.bottom());
    if (state() == DragSelectingState) {
        // Every line the rectangle touches.
        const auto [top, bottom] = rowsCrossing(rect.top(), rect.bottom());
        // Here the rows are already cut to the list, so a drag that runs past the end keeps the
        // lines it crossed.
        first = top <= bottom ? top : -1;
        last = top <= bottom ? bottom : -1;
    }
    if (first >= 0 && last >= 0) {
        if (first > last) std::swap(first, last);
        selection.select(model_->index(first, 0), model_->index(last, 0));
    }
    // Called with an empty selection too, so that a command that clears still takes effect.
    selectionModel()->select(selection, command);
}

QRegion ListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect area = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.model() != model_) continue;
        // A range is a run of neighbouring rows, so one rectangle from its first line to its last
        // covers it.
        const QRect rect(visualRect(range.topLeft()).topLeft(), visualRect(range.bottomRight()).bottomRight());
        if (area.intersects(rect)) region += rect;
    }
    return region;
}

void ListView::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    if (!iconSize().isValid()) {
        const int size = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
        option->decorationSize = QSize(size, size);
    }
    // The caret's line shows its focus rectangle however the focus came,
    // as a list box draws it, not only after the Tab key.
    option->state |= QStyle::State_KeyboardFocusChange;
    option->decorationPosition = QStyleOptionViewItem::Left;
    option->viewItemPosition = QStyleOptionViewItem::OnlyOne;
}

// Only the lines the painted area crosses are asked for.
void ListView::paintEvent(QPaintEvent* event) {
    QAbstractItemDelegate* delegate = itemDelegate();
    const int count = model_->rowCount();
    if (!delegate || count == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());

    const auto [first, last] = rowsCrossing(event->rect().top(), event->rect().bottom());
    const QItemSelectionModel* selections = selectionModel();
    const bool focus = hasFocus() || viewport()->hasFocus();
    // Without the focus, -1 matches no row and no focus rectangle is drawn.
    const int caret = focus ? caretRow() : -1;
    const QStyle::State state = option.state;
    const bool enabled = (state & QStyle::State_Enabled) != 0;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_->index(row, 0);
        option.rect = visualRect(index);
        // Starts afresh for each row; otherwise the selected or focus flag of one line would carry
        // over to the next.
        option.state = state;
        if (selections && selections->isSelected(index)) option.state |= QStyle::State_Selected;
        if (enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
        if (row == caret) option.state |= QStyle::State_HasFocus;
        delegate->paint(&painter, option, index);
    }
}

// The bar counts lines; the viewport moves by pixels.
void ListView::scrollContentsBy(int dx, int dy) {
    // A step of 3 lines of 16 pixels moves the content by 48. The sideways sign turns in a
    // right-to-left layout, in keeping with horizontalOffset.
    QAbstractItemView::scrollContentsBy(isRightToLeft() ? -dx : dx, dy * rowHeight());
}

void ListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    // The layout is put off, so many insertions before the next turn of the event loop cost a
    // single one.
    scheduleDelayedItemsLayout();
    QAbstractItemView::rowsInserted(parent, start, end);
}

void ListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    scheduleDelayedItemsLayout();
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void ListView::setHorizontalExtent(int pixels) {
    extent_ = std::max(0, pixels);
    // The new extent reaches the horizontal bar when the layout runs and calls updateGeometries.
    scheduleDelayedItemsLayout();
}

// However many lines are added before the event loop runs, one timer is set. If something else
// merges first, the timer finds nothing waiting and does no harm.
void ListView::scheduleMerge() {
    if (mergeScheduled_) return;
    mergeScheduled_ = true;
    QTimer::singleShot(0, this, [this] { mergeNow(); });
}

void ListView::mergeNow() {
    mergeScheduled_ = false;
    if (!model_->hasPending()) return;
    // The row must be read before the merge: a sorted merge resets the model, which drops
    // selection and caret. If two waiting lines sort in front of selected row 3, the merge returns
    // 5 and that row is selected again.
    int selected = selectedRow();
    int moved = model_->merge(selected);
    if (moved >= 0) selectRow(moved);
}

// Brings everything up to date at once, in this order: the scroll ranges depend on the number of
// merged rows.
void ListView::prepareForInput() {
    mergeNow();
    executeDelayedItemsLayout();
    updateGeometries();
}

int ListView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListView::selectRow(int row) {
    // A negative row takes the selection away but leaves the current index alone.
    if (row < 0) {
        selectionModel()->clearSelection();
        return;
    }
    QModelIndex index = model_->index(row, 0);
    // Caret and selection move together, so they stay on the same line.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

bool ListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // These events are answered in terms of rows, so waiting lines go in first. The layout is
        // forced because a merge only schedules it.
        if (model_->hasPending()) {
            mergeNow();
            executeDelayedItemsLayout();
        }
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    if (model_->hasPending()) {
        mergeNow();
        executeDelayedItemsLayout();
    }
    QAbstractItemView::keyPressEvent(event);
}

void ListView::focusInEvent(QFocusEvent* event) {
    // A list box gets a caret on focus but no selection; the first arrow key
    // then picks the first line.
    bool hadCurrent = currentIndex().isValid();
    // The base class may make a line current when focus arrives. hadCurrent was read before this
    // call so that the line below can undo just that.
    QAbstractItemView::focusInEvent(event);
    if (!hadCurrent && selectedRow() < 0) selectionModel()->clearCurrentIndex();
}

// Without a current index the caret is taken to be on row 0, so a focused list shows its rectangle
// there; an empty list has none.
int ListView::caretRow() const {
    if (model_->rowCount() == 0) return -1;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : 0;
}

void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // A change made while the focus is elsewhere is not announced, as it moves no focus.
    if (ListAccessible::listening() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        ListAccessible::notify(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void ListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (ListAccessible::listening()) {
        auto tell = [this](const QItemSelection& lines, QAccessible::Event type) {
            for (const QModelIndex& index : lines.indexes()) {
                QAccessibleEvent event(this, type);
                event.setChild(index.row());
                ListAccessible::notify(&event);
            }
        };
        // The line that lost the selection is told before the one that gained it.
        tell(deselected, QAccessible::SelectionRemove);
        tell(selected, QAccessible::SelectionAdd);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Compares without regard to case and after leading spaces and tabs, so "op" finds "  Open"; a
// blank line never matches. typed must not be empty, as its first letter is read.
bool ListView::typedLineMatches(int row, const QString& typed) const {
    const std::optional<std::string_view> bytes = model_->line(row);
    if (!bytes) return false;
    std::string_view line = *bytes;
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return false;
    line.remove_prefix(start);
    // Most lines differ from the letters in their first byte.
    const QChar first = typed.front();
    // Decides only when both characters are ASCII; otherwise the line is decoded and compared in
    // full.
    if (first.unicode() < 0x80 && static_cast<unsigned char>(line.front()) < 0x80 &&
        QChar(line.front()).toCaseFolded() != first.toCaseFolded())
        return false;
    return layer::displayText(line).startsWith(typed, Qt::CaseInsensitive);
}

void ListView::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    if (model_->hasPending()) {
        mergeNow();
        executeDelayedItemsLayout();
    }
    const int count = model_->rowCount();
    if (count == 0) return;
    const DWORD now = GetTickCount();
    // A pause longer than the input interval starts a new search; within it the letters add up.
    if (now - lastTyped_ > DWORD(QApplication::keyboardInputInterval())) typed_.clear();
    lastTyped_ = now;
    typed_ += search;
    // The same letter again goes on to the next line that begins with it;
    // more letters look further along the line the caret stands on.
    QString wanted = typed_;
    // "ooo" is searched as "o", while "oop" stays whole.
    if (wanted.size() > 1 && wanted.count(wanted.front()) == wanted.size()) wanted = wanted.left(1);
    const QModelIndex current = currentIndex();
    int from = current.isValid() ? current.row() : 0;
    if (current.isValid() && wanted.size() == 1) ++from;
    for (int i = 0; i < count; ++i) {
        // Wraps round: with 10 lines and the caret on the last, a single letter starts at from =
        // 10, which is row 0, and tries the caret's own line last.
        const int row = (from + i) % count;
        if (typedLineMatches(row, wanted)) {
            selectRow(row);
            return;
        }
    }
}

void ListView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    layer::widgetResized(this);
}

// A step of the vertical bar for each line and one past the last, and a page
// of the lines shown whole; a list that fits has nowhere to scroll.
void ListView::updateGeometries() {
    const int count = model_->rowCount();
    QScrollBar* bar = verticalScrollBar();
    if (geometry().isEmpty() || count <= 0) {
        bar->setRange(0, 0);
    } else {
        // For 100 lines and 6 to a page, steps is 101 and the range 0 to 95. At 95 the rows 95 to
        // 99 show with room for one more, so the last line is seen whole.
        const int steps = count + 1;
        // When all lines fit, the page equals steps and the range shrinks to 0.
        const int page = count * rowHeight() <= viewport()->height() ? steps : linesPerPage();
        bar->setSingleStep(1);
        bar->setPageStep(page);
        bar->setRange(0, steps - page);
    }
    QAbstractItemView::updateGeometries();
    if (!horizontalBar_) {
        horizontalScrollBar()->setRange(0, 0);   // without the bar a list never scrolls sideways
        return;
    }
    // The content is as wide as the extent the program set, whatever the lines.
    int range = std::max(0, extent_ - viewport()->width());
    // An extent of 500 in a viewport of 300 leaves 200 pixels to scroll; an extent that fits
    // leaves 0.
    horizontalScrollBar()->setRange(0, range);
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}
