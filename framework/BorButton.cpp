/*
 * Paints a push button in one of three ways: a picture button centres its bitmap and draws no
 * frame, ids 1 and 2 get a style-drawn button with a mark and a fixed label, and other ids are
 * left to QPushButton. The constructor stores the picture flag and id that paintEvent branches on.
 * The picture flag is tested first, so a picture with id 1 is still drawn as a picture.
 */
#include "BorButton.h"
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

BorButton::BorButton(QWidget* parent, int id, const QString& text, bool picture, const QPixmap& bitmap)
    : QPushButton(text, parent), id_(id), picture_(picture), bitmap_(bitmap) {
    if (picture_) {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(text);   // what the picture shows
    } else if (id_ == 1) {
        setText(QStringLiteral("OK"));
    } else if (id_ == 2) {
        setText(QStringLiteral("Cancel"));
    }
}

void BorButton::paintEvent(QPaintEvent* event) {
    if (picture_) {
        QPainter p(this);
        if (!bitmap_.isNull()) {
            QPixmap shown = bitmap_;
            // Only a bitmap too large for the widget is scaled. A 200x100 bitmap in a 100x100
            // button is drawn at 100x50, 25 pixels down.
            if (bitmap_.width() > width() || bitmap_.height() > height())
                shown = bitmap_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawPixmap((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown);
        }
        return;
    }
    if (id_ != 1 && id_ != 2) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With text and icon cleared the style draws just the button itself; mark and label are then
    // centred as one group.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);
    p.setRenderHint(QPainter::Antialiasing);

    const QString label = id_ == 1 ? QStringLiteral("OK") : QStringLiteral("Cancel");
    QFontMetrics fm(font());
    // With height 30 and font height 16 the mark is min(22, 18) = 18 pixels.
    int mark = std::min(height() - 8, fm.height() + 2);
    mark = std::max(mark, 8);
    int textWidth = fm.horizontalAdvance(label);
    int total = mark + 4 + textWidth;
    int x = (width() - total) / 2;
    int y = (height() - mark) / 2;
    if (isDown()) { ++x; ++y; }
    QRectF box(x, y, mark, mark);
    QPen pen(id_ == 1 ? QColor(0, 128, 0) : QColor(192, 0, 0));
    pen.setWidthF(std::max(2.0, mark / 6.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    if (id_ == 1) {
        QPainterPath check;
        check.moveTo(box.left() + box.width() * 0.12, box.top() + box.height() * 0.55);
        check.lineTo(box.left() + box.width() * 0.40, box.top() + box.height() * 0.85);
        check.lineTo(box.left() + box.width() * 0.90, box.top() + box.height() * 0.15);
        p.drawPath(check);
    } else {
        p.drawLine(box.topLeft() + QPointF(2, 2), box.bottomRight() - QPointF(2, 2));
        p.drawLine(box.topRight() + QPointF(-2, 2), box.bottomLeft() + QPointF(2, -2));
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // While pressed, the rectangle is 2 pixels taller, which moves the centred label down by 1, in
    // step with the mark.
    p.drawText(QRect(x + mark + 4, 0, textWidth + 2, height() + (isDown() ? 2 : 0)),
               Qt::AlignVCenter | Qt::AlignLeft, label);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(x - 2, y - 2, total + 4, mark + 4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
