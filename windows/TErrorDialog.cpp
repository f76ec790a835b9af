/*
 * Cuts both strings into the dialog's own buffers at construction, so that SetupWindow can still
 * show them once the caller's strings are gone.
 */
#include "TErrorDialog.h"
#include <cstring>

namespace {
// Copies as much of source as fits, always terminated.
void copyCut(char* target, int size, const char* source) {
    std::size_t n = source ? std::strlen(source) : 0;
    // One byte stays for the terminator: a caption of 300 characters is cut to 255.
    if (n > std::size_t(size - 1)) n = std::size_t(size - 1);
    if (n) std::memcpy(target, source, n);
    target[n] = '\0';
}
}  // namespace

TErrorDialog::TErrorDialog(TWindowsObject* parent, const char* caption, const char* text)
    : TDialog(parent, "DLG_ERROR") {
    copyCut(text_, textSize, text);
    copyCut(caption_, captionSize, caption);
}

TErrorDialog::~TErrorDialog() = default;

void TErrorDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetCaption(caption_);
    SetDlgItemText(HWindow, textControl, text_);
}
