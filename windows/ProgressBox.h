#pragma once
#include "framework/Win.h"
#include "catalog/ProgressView.h"

// What the index build writes into the "Building index" box. The count goes
// into the box after every entry, but the box is repainted at most about 60
// times a second: a build of many thousand entries would otherwise spend its
// time painting. flush() paints what was written last.
class ProgressBox : public ProgressView {
public:
    static constexpr DWORD minRepaintGap = 16;   // milliseconds

    void attach(HWND box);          // a new box; the next repaint comes at once
    HWND box() const { return box_; }

    void setItemText(int id, const char* text) override;
    void repaintNow() override;
    void flush();                   // repaint now if something was written since

    int repaints() const { return repaints_; }

private:
    void paint(DWORD now);

    HWND box_ = 0;
    bool painted_ = false;          // repainted at least once since attach
    bool stale_ = false;            // written since the last repaint
    DWORD lastPaint_ = 0;
    int repaints_ = 0;
};
