#pragma once

// What the index build needs of the box that shows its progress: set the text
// of one of its controls, and repaint the box now.
class ProgressView {
public:
    virtual void setItemText(int id, const char* text) = 0;
    virtual void repaintNow() = 0;
protected:
    ~ProgressView() = default;
};
