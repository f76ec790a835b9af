#pragma once
#include <QWidget>

// The area of a program window (a multiple-document child, an overlapped
// window or a plain child window).
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};
