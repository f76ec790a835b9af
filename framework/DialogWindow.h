#pragma once
#include <QDialog>
#include "LayerWidget.h"

// A dialog in a window of its own. Escape and the title-bar close reach the
// program (Cancel, WM_CLOSE) instead of hiding the window.
class DialogWindow : public LayerWidget<QDialog> {
public:
    DialogWindow(QWidget* owner, bool bordered);
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool bordered_;
};
