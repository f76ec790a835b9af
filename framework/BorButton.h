#pragma once
#include <QPixmap>
#include <QPushButton>

// The program's own push-button faces: id 1 shows the OK face (a green check
// mark and "OK"), id 2 the Cancel face; in picture style a flat button that
// shows a bitmap.
class BorButton : public QPushButton {
    Q_OBJECT
public:
    BorButton(QWidget* parent, int id, const QString& text, bool picture, const QPixmap& bitmap);

    bool isPicture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int id_;
    bool picture_;
    QPixmap bitmap_;
};
