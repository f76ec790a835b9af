#pragma once
#include "TWindow.h"

// The multiple-document frame: a menu, and a client area in which every window
// made with the frame as parent lives as a child window. Closing the frame
// destroys its children first, newest first.
class TMDIFrame : public TWindow {
public:
    TMDIFrame(const char* title, const char* menuName);
    int ChildMenuPos = 0;   // menu-bar position of the pop-up that lists the children
    const char* GetClassName() override;   // "OWLMDIFrame"
    void SetupWindow() override;           // makes the client area and the menu
    HWND ClientWnd() const;

    virtual void CMTileChildren(RTMessage msg);      // command 24336
    virtual void CMCascadeChildren(RTMessage msg);   // command 24337
    virtual void CMArrangeIcons(RTMessage msg);      // command 24335

private:
    std::string menuName_;
    const layer::CreationStep& creationStep() override;
};

constexpr int CM_TILECHILDREN = 24336;
constexpr int CM_CASCADECHILDREN = 24337;
constexpr int CM_ARRANGEICONS = 24335;
