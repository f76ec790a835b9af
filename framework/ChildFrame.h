#pragma once
#include <QMdiSubWindow>

// The frame around a multiple-document child: its close button and system
// menu ask the program (WM_CLOSE); minimising, maximising and restoring
// become WM_SIZE of the child.
class ChildFrame : public QMdiSubWindow {
public:
    ChildFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
};
