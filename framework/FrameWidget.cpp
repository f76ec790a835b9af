/*
 * Turns the frame's close, resize and window state events into calls to the layer, which decides
 * what the program hears.
 */
#include "FrameWidget.h"
#include <QCloseEvent>
#include "Element.h"

FrameWidget::FrameWidget() { setAttribute(Qt::WA_DeleteOnClose, false); }

void FrameWidget::closeEvent(QCloseEvent* event) {
    // Ignored in every case, so Qt does not hide the frame by itself.
    event->ignore();
    if (layer::Element* e = layer::elementOfWidget(this)) layer::closeRequested(e->hwnd);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layer::widgetResized(this);
}

void FrameWidget::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) layer::widgetResized(this);
}
