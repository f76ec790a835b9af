#pragma once
#include "framework/Win.h"
#include "catalog/ProgressView.h"
#include <array>
#include <string>

// What the index build writes into the "Building index" box. The count goes
// into the box after every entry, but the box is repainted at most about 60
// times a second: a build of many thousand entries would otherwise spend its
// time painting. The text itself goes to the box's control only when the box
// is repainted, since setting it costs nearly as much as painting it.
// flush() paints what was written last.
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
    void writeWaiting();


    HWND box_ = 0;
    bool painted_ = false;          // repainted at least once since attach
    bool stale_ = false;            // written since the last repaint
    DWORD lastPaint_ = 0;
    int repaints_ = 0;
    int waitingId_ = 0;             // the control whose text waits for the repaint
    // The text waiting: a short one (the running count) in room of its own,
    // since it is written after every entry; a longer one in the string.
    std::array<char, 32> shortText_{};
    bool isShort_ = true;
    std::string waitingText_;
};
