#pragma once
#include "framework/TDialog.h"
#include "catalog/CatalogEntry.h"

// The field panel at the top of a detail window: the entry's owner, file name,
// sizes, date and keywords in read-only edit fields.
class TRibbonDialog : public TDialog {
public:
    static constexpr int ownerControl = 8014;
    static constexpr int filenameControl = 8017;
    static constexpr int totalBytesControl = 8018;
    static constexpr int dateControl = 8012;
    static constexpr int keywordsControl = 8016;
    static constexpr int countControl = 8015;

    TRibbonDialog(TWindowsObject* parent, const char* resourceName, CatalogEntry* entry);
    ~TRibbonDialog() override;
    const char* GetClassName() override;   // "RIBBON"
    void SetupWindow() override;
    // The panel is a part of its window, not a dialog the user ends: Enter and
    // Escape in its fields leave it where it is.
    void Ok(RTMessage msg) override;
    void Cancel(RTMessage msg) override;

    CatalogEntry* entry;   // not owned
};
