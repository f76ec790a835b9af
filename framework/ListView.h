#pragma once
#include <QAbstractItemView>
#include <utility>

class LineModel;

// The view of a list box: one selected line at most, none until the user (or
// the program) picks one; every line as high as the font; the horizontal
// extent, when the program sets one, is the width of the content.
//
// Every line is as high as the next, so where a line lies is reckoned, never
// stored: a list of any length is laid out at once, and nothing is done for
// each line but those painted. The vertical bar scrolls a line at a time.
class ListView : public QAbstractItemView {
    Q_OBJECT
public:
    ListView(QWidget* parent, bool sorted, bool horizontalBar, bool verticalBar);
    LineModel* lines() const { return model_; }

    void setHorizontalExtent(int pixels);
    int horizontalExtent() const { return extent_; }
    void scheduleMerge();
    void mergeNow();
    void prepareForInput();   // merged and laid out, as before painting
    int selectedRow() const;
    void selectRow(int row);   // -1 clears
    int topRow() const;        // the first line shown
    int linesPerPage() const;  // the lines the viewport shows whole

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Letters typed in a row pick the next line that begins with them, the
    // blanks a line begins with not counted.
    void keyboardSearch(const QString& search) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    int rowHeight() const;
    int lineWidth() const;      // the extent, or the viewport's width when wider
    // The first and last lines that the viewport's heights from top to
    // bottom cross; none when the first is after the last.
    std::pair<int, int> rowsCrossing(int top, int bottom) const;
    int rowAtHeight(int y) const;   // the line at y in the viewport, or -1
    // The line the keys act on next: the current one, or the first when none
    // is (the first arrow key picks it); -1 in an empty list.
    int caretRow() const;
    bool typedLineMatches(int row, const QString& typed) const;

    LineModel* model_;
    int extent_ = 0;
    bool horizontalBar_;
    bool mergeScheduled_ = false;
    QString typed_;           // the letters typed in a row
    unsigned lastTyped_ = 0;  // the tick count of the last one
};
