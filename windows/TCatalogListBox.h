#pragma once
#include "framework/TListBox.h"

// A catalog window's list: Enter asks the window to open the selected entry.
class TCatalogListBox : public TListBox {
public:
    TCatalogListBox(TWindowsObject* parent, int id, int x, int y, int w, int h);
    void WMKeyDown(RTMessage msg);
};
