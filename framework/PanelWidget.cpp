/*
 * Handles Enter, Escape and the optional border of a panel; keys it does not use, and every key of
 * a panel without a window object, go on to QWidget.
 */
#include "PanelWidget.h"
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include "Element.h"

PanelWidget::PanelWidget(QWidget* parent, bool bordered) : LayerWidget(parent), bordered_(bordered) {}

void PanelWidget::keyPressEvent(QKeyEvent* event) {
    TWindowsObject* o = layer::objectOfWidget(this);
    if (o && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
    } else if (o && event->key() == Qt::Key_Escape) {
        layer::dispatchTo(o, ID_FIRST + IDCANCEL, IDCANCEL, MAKELONG(WORD(o->HWindow), 0));
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!bordered_) return;
    QPainter p(this);
    p.setPen(Qt::black);
    // The outline reaches one pixel past the rectangle's size, so a 100 by 50 panel draws 99 by
    // 49.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
