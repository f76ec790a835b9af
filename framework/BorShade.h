#pragma once
#include <QWidget>

// A recessed panel (dark grey top and left lines, white bottom and right) or a
// horizontal dip line. It takes no input and stands behind the other controls.
class BorShade : public QWidget {
public:
    BorShade(QWidget* parent, bool dipLine);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool dipLine_;
};
