#pragma once
#include "framework/TDialog.h"

// The program's name box: modeless as the start-up splash over the disabled
// frame, modal as the About box. It stands centred on the screen, and when it
// goes it gives the frame back its input.
class TStatusDialog : public TDialog {
public:
    TStatusDialog(TWindowsObject* parent, const char* resourceName);
    void SetupWindow() override;
    void WMDestroy(RTMessage msg) override;
};
