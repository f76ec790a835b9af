#pragma once
#include "framework/TListView.h"

// The Find window's results: Enter asks the window to open the selected
// result, Escape goes back to the query.
class TFindResults : public TListView {
public:
    TFindResults(TWindowsObject* parent, int id, int x, int y, int w, int h);
    void WMKeyDown(RTMessage msg);
};
