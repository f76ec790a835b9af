/*
 * Fills a dialog's fields from one catalog entry during setup and keeps Enter and Escape from
 * closing it. The entry is borrowed, so it must still exist when SetupWindow runs; with a null
 * entry the fields stay as the dialog resource made them.
 */
#include "TRibbonDialog.h"

TRibbonDialog::TRibbonDialog(TWindowsObject* parent, const char* resourceName,
                             CatalogEntry* entry)
    : TDialog(parent, resourceName), entry(entry) {}

TRibbonDialog::~TRibbonDialog() = default;

const char* TRibbonDialog::GetClassName() { return "RIBBON"; }

void TRibbonDialog::SetupWindow() {
    TDialog::SetupWindow();
    if (!entry) return;
    // The texts exactly as the entry holds them, line ends and blanks included.
    SetDlgItemText(HWindow, ownerControl, entry->owner());
    SetDlgItemText(HWindow, filenameControl, entry->filename());
    SetDlgItemText(HWindow, totalBytesControl, entry->totalBytes());
    SetDlgItemText(HWindow, dateControl, entry->dateUploaded());
    SetDlgItemText(HWindow, keywordsControl, entry->keywords());
    SetDlgItemText(HWindow, countControl, entry->downloadCount());
}

void TRibbonDialog::Ok(RTMessage) {}

void TRibbonDialog::Cancel(RTMessage) {}
