#pragma once
#include <QDialog>

// A dialog in a window of its own. Escape and the title-bar close reach the
// program (Cancel, WM_CLOSE) instead of hiding the window.
class DialogWindow : public QDialog {
public:
    DialogWindow(QWidget* owner, bool bordered);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool bordered_;
};
