#pragma once
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

// One item of a menu bar or a pop-up menu. A menu's texts give the shortcut
// after a tab ("&Find...\tCtrl+F"): the item is named by the part before it,
// without the mnemonic's "&", and the rest is its key binding.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QWidget* owner, QAction* action);

    // The bar or menu an action stands in, among the widgets it was added to.
    static QWidget* ownerOf(QAction* action);
    static QString nameOf(const QString& menuText);
    static QString shortcutOf(const QString& menuText);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    QPointer<QWidget> owner_;   // the bar or menu the item stands in
    QPointer<QAction> action_;
};
