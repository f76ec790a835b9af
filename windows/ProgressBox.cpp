#include "ProgressBox.h"

void ProgressBox::attach(HWND box) {
    box_ = box;
    painted_ = false;
    stale_ = false;
    repaints_ = 0;
}

void ProgressBox::setItemText(int id, const char* text) {
    SetDlgItemText(box_, id, text);
    stale_ = true;
}

void ProgressBox::repaintNow() {
    const DWORD now = GetTickCount();
    // Unsigned difference: right across the wrap of the tick count too.
    if (painted_ && now - lastPaint_ < minRepaintGap) return;
    paint(now);
}

void ProgressBox::flush() {
    if (stale_) paint(GetTickCount());
}

void ProgressBox::paint(DWORD now) {
    UpdateWindow(box_);
    painted_ = true;
    stale_ = false;
    lastPaint_ = now;
    ++repaints_;
}
