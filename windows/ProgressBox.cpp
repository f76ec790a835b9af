#include "ProgressBox.h"
#include <algorithm>

void ProgressBox::attach(HWND box) {
    box_ = box;
    painted_ = false;
    stale_ = false;
    repaints_ = 0;
    waitingId_ = 0;
}

void ProgressBox::setItemText(int id, const char* text) {
    if (stale_ && id != waitingId_) writeWaiting();   // another control's text is not lost
    waitingId_ = id;
    if (!text) text = "";
    std::size_t n = 0;
    while (n < shortText_.size() && text[n] != '\0') ++n;
    isShort_ = n < shortText_.size();
    if (isShort_) {
        std::copy(text, text + n + 1, shortText_.begin());
    } else {
        waitingText_.assign(text);
    }
    stale_ = true;
}

void ProgressBox::writeWaiting() {
    SetDlgItemText(box_, waitingId_, isShort_ ? shortText_.data() : waitingText_.c_str());
}

void ProgressBox::repaintNow() {
    // Asked after every entry: the clock that is cheap to read.
    const DWORD now = GetCoarseTickCount();
    // Unsigned difference: right across the wrap of the tick count too.
    if (painted_ && now - lastPaint_ < minRepaintGap) return;
    paint(now);
}

void ProgressBox::flush() {
    if (stale_) paint(GetCoarseTickCount());
}

void ProgressBox::paint(DWORD now) {
    if (stale_) writeWaiting();
    UpdateWindow(box_);
    painted_ = true;
    stale_ = false;
    lastPaint_ = now;
    ++repaints_;
}
