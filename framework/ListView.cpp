#include "ListView.h"
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include "Element.h"
#include "LineModel.h"

namespace {

// Every line as high as the font and as wide as the horizontal extent (or the
// view), so that a list of any length lays out at once.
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
    : QListView(parent), model_(new LineModel(sorted, this)), horizontalBar_(horizontalBar) {
    setModel(model_);
    setItemDelegate(new LineDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setResizeMode(QListView::Adjust);
}

void ListView::setHorizontalExtent(int pixels) {
    extent_ = std::max(0, pixels);
    scheduleDelayedItemsLayout();
}

void ListView::scheduleMerge() {
    if (mergeScheduled_) return;
    mergeScheduled_ = true;
    QTimer::singleShot(0, this, [this] { mergeNow(); });
}

void ListView::mergeNow() {
    mergeScheduled_ = false;
    if (!model_->hasPending()) return;
    int selected = selectedRow();
    int moved = model_->merge(selected);
    if (moved >= 0) selectRow(moved);
}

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
    if (row < 0) {
        selectionModel()->clearSelection();
        return;
    }
    QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

bool ListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (model_->hasPending()) {
            mergeNow();
            executeDelayedItemsLayout();
        }
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    if (model_->hasPending()) {
        mergeNow();
        executeDelayedItemsLayout();
    }
    QListView::keyPressEvent(event);
}

void ListView::focusInEvent(QFocusEvent* event) {
    // A list box gets a caret on focus but no selection; the first arrow key
    // then picks the first line.
    bool hadCurrent = currentIndex().isValid();
    QListView::focusInEvent(event);
    if (!hadCurrent && selectedRow() < 0) selectionModel()->clearCurrentIndex();
}

void ListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    layer::widgetResized(this);
}

void ListView::updateGeometries() {
    QListView::updateGeometries();
    if (!horizontalBar_) {
        horizontalScrollBar()->setRange(0, 0);   // without the bar a list never scrolls sideways
        return;
    }
    // The content is as wide as the extent the program set, whatever the lines.
    int range = std::max(0, extent_ - viewport()->width());
    horizontalScrollBar()->setRange(0, range);
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}
