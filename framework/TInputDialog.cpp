/*
 * Fills the input template from the caller's strings and copies the answer back on OK. Caption,
 * prompt and buffer are held as bare pointers, so they must outlive the dialog.
 */
#include "TInputDialog.h"
#include <QLineEdit>
#include "LengthLimit.h"
#include <cstring>
#include "Element.h"

namespace {
constexpr int kPrompt = 4091;
constexpr int kEdit = 4090;
}

TInputDialog::TInputDialog(TWindowsObject* parent, const char* caption, const char* prompt,
                           char* buffer, int bufferSize)
    : TDialog(parent, "#32514"), caption_(caption), prompt_(prompt), buffer_(buffer),
      bufferSize_(bufferSize) {}

void TInputDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetCaption(caption_);
    SetDlgItemText(HWindow, kPrompt, prompt_);
    if (auto* edit = qobject_cast<QLineEdit*>(layer::widgetOf(GetDlgItem(HWindow, kEdit))))
        edit->setValidator(new LengthLimit(edit, std::max(0, bufferSize_ - 1)));
    SetDlgItemText(HWindow, kEdit, buffer_ ? buffer_ : "");
}

void TInputDialog::Ok(RTMessage msg) {
    // Copied before TDialog::Ok asks CanClose, so that check already finds the buffer filled.
    if (buffer_ && bufferSize_ > 0) GetDlgItemText(HWindow, kEdit, buffer_, bufferSize_);
    TDialog::Ok(msg);
}
