#pragma once
#include <QAccessibleWidget>

class QAction;

// What an assistive technology reads of a menu bar or a pop-up menu: its
// items, in order. A menu bar's items include those of the bar in its corner
// (where the Help pop-up stands at the right end), so that every pop-up is in
// the one bar a screen reader walks.
class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QWidget* menu);   // a QMenu or a QMenuBar

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;

private:
    QList<QAction*> items() const;
};
