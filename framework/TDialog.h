#pragma once
#include "TWindowsObject.h"

// A dialog made from a template of the program's resources: modal through
// TApplication::ExecDialog, modeless through MakeWindow and Show (a modeless
// child-style template becomes a panel inside its parent). OK (id 1) ends it
// with 1, Cancel (id 2) with 2; a modeless dialog that gets WM_CLOSE closes
// itself and the framework deletes it.
class TDialog : public TWindowsObject {
public:
    TDialog(TWindowsObject* parent, const char* resourceName);
    const char* GetClassName() override;   // the template's class, "BorDlg"
    const char* ResourceName() const { return resource_; }
    bool IsModal = false;

    void CloseWindow() override;           // ends with IDCANCEL
    void CloseWindow(int result);          // ends a modal dialog with result
    virtual void Ok(RTMessage msg);        // ID_FIRST + IDOK
    virtual void Cancel(RTMessage msg);    // ID_FIRST + IDCANCEL
    void WMClose(RTMessage msg) override;

private:
    const char* resource_;
    const layer::CreationStep& creationStep() override;
};
