#pragma once
#include "framework/TEdit.h"

// The Your files window's name filter: Down moves into the list.
class TYourFilesFilter : public TEdit {
public:
    TYourFilesFilter(TWindowsObject* parent, int id, int x, int y, int w, int h);
    void WMKeyDown(RTMessage msg);
};
