#pragma once
#include "framework/TDialog.h"

// The program's own modal message box on DLG_ERROR: a caption naming the
// operation, a text saying what went wrong, and OK. Run it through ExecDialog.
class TErrorDialog : public TDialog {
public:
    static constexpr int textSize = 2565;     // terminator included
    static constexpr int captionSize = 256;   // terminator included
    static constexpr int textControl = 9011;

    TErrorDialog(TWindowsObject* parent, const char* caption, const char* text);
    ~TErrorDialog() override;
    void SetupWindow() override;

    const char* text() const { return text_; }
    const char* caption() const { return caption_; }

private:
    char text_[textSize];
    char caption_[captionSize];
};
