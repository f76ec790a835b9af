#pragma once
#include "framework/TListBox.h"

// The index window's list: Enter asks the window to open the selected catalog.
class TIdxListBox : public TListBox {
public:
    TIdxListBox(TWindowsObject* parent, int id, int x, int y, int w, int h);
    void WMKeyDown(RTMessage msg);
};
