/*
 * Draws one-pixel dark and light lines that look sunken, as a groove at mid-height or as a frame
 * along the widget's edges.
 */
#include "BorShade.h"
#include <QPainter>

BorShade::BorShade(QWidget* parent, bool dipLine) : QWidget(parent), dipLine_(dipLine) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void BorShade::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor dark(128, 128, 128), light(255, 255, 255);
    int w = width(), h = height();
    if (dipLine_) {
        // A height of 10 puts the dark line at 4 and the light one at 5.
        int y = std::max(0, h / 2 - 1);
        p.setPen(dark);
        p.drawLine(0, y, w - 1, y);
        p.setPen(light);
        p.drawLine(0, y + 1, w - 1, y + 1);
        return;
    }
    p.setPen(dark);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(light);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
}
