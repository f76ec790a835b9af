#pragma once
#include "TDialog.h"

// The one-line input dialog on template "#32514": prompt (4091), edit (4090),
// OK (1), Cancel (2). OK copies at most bufferSize - 1 characters into buffer.
class TInputDialog : public TDialog {
public:
    TInputDialog(TWindowsObject* parent, const char* caption, const char* prompt,
                 char* buffer, int bufferSize);
    void SetupWindow() override;
    void Ok(RTMessage msg) override;

private:
    const char* caption_;
    const char* prompt_;
    char* buffer_;
    int bufferSize_;
};
