#pragma once
#include "TWindow.h"

// A TWindow whose class background is the light-grey stock brush.
class TBWindow : public TWindow {
public:
    TBWindow(TWindowsObject* parent, const char* title);
    const char* GetClassName() override;              // "TBWindow"
    void GetWindowClass(WNDCLASS& wndClass) override;  // grey background
};
