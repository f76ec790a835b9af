#pragma once
#include <QListView>

class LineModel;

// The view of a list box: one selected line at most, none until the user (or
// the program) picks one; every line as high as the font; the horizontal
// extent, when the program sets one, is the width of the content.
class ListView : public QListView {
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

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    LineModel* model_;
    int extent_ = 0;
    bool horizontalBar_;
    bool mergeScheduled_ = false;
};
