/*
 * Hands Qt's close, resize and window-state events on to the layer.
 */
#include "WindowWidget.h"
#include <QCloseEvent>
#include "Element.h"

WindowWidget::WindowWidget(QWidget* parent) : QWidget(parent) {}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // Refused, so Qt does not hide the widget itself; the layer gets the request instead.
    event->ignore();
    if (layer::Element* e = layer::elementOfWidget(this)) layer::closeRequested(e->hwnd);
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layer::widgetResized(this);
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) layer::widgetResized(this);
}
