#pragma once
#include <QWidget>
#include "LayerWidget.h"

// A child-style dialog: a panel inside its parent window's client area. It
// takes Enter (the default button) and Escape (Cancel) as a dialog does.
class PanelWidget : public LayerWidget<QWidget> {
public:
    PanelWidget(QWidget* parent, bool bordered);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool bordered_;
};
