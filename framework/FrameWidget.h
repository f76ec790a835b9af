#pragma once
#include <QMainWindow>

// The multiple-document frame's window. A user's close is asked of the
// program as WM_CLOSE; size and state changes become WM_SIZE.
class FrameWidget : public QMainWindow {
public:
    FrameWidget();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};
