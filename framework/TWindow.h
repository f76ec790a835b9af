#pragma once
#include <string>
#include "TWindowsObject.h"

struct TWindowAttr {
    std::string Title;
    DWORD Style = 0;
    int X = -1, Y = -1, W = -1, H = -1;   // -1: the default place and size
    int Id = 0;
};

// An overlapped window, a multiple-document child when its parent is a
// TMDIFrame, or a control inside its parent's client area.
class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, const char* title);
    TWindowAttr Attr;
    const char* GetClassName() override;   // "OWLWindow"

private:
    const layer::CreationStep& creationStep() override;
};
