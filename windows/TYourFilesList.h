#pragma once
#include "framework/TListView.h"

// The Your files window's list: Enter asks the window to open the selected
// row's entry, Escape goes back to the filter.
class TYourFilesList : public TListView {
public:
    TYourFilesList(TWindowsObject* parent, int id, int x, int y, int w, int h);
    void WMKeyDown(RTMessage msg);
};
