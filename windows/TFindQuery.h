#pragma once
#include "framework/TEdit.h"

// The Find window's query field: Down moves into the results.
class TFindQuery : public TEdit {
public:
    TFindQuery(TWindowsObject* parent, int id, int x, int y, int w, int h);
    void WMKeyDown(RTMessage msg);
};
