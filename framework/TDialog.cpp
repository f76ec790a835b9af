#include "TDialog.h"
#include <QDialog>
#include "Element.h"
#include "Resources.h"

namespace {

bool buildFromTemplate(ElementState& state, TWindowsObject& object, bool modal) {
    return layer::buildDialog(&state, &object, static_cast<TDialog&>(object).ResourceName(), modal);
}

// A modeless dialog or panel shows as its style says; a modal one is shown
// by running it.
void revealDialog(ElementState& state) {
    if (!state.modal) layer::revealWhenVisible(state);
}

const layer::CreationStep kDialog{buildFromTemplate, nullptr, revealDialog};

}  // namespace

TDialog::TDialog(TWindowsObject* parent, const char* resourceName)
    : TWindowsObject(parent), resource_(resourceName) {
    Respond(ID_FIRST + IDOK, &TDialog::Ok);
    Respond(ID_FIRST + IDCANCEL, &TDialog::Cancel);
    Respond(WM_CLOSE, &TDialog::WMClose);
}

const layer::CreationStep& TDialog::creationStep() { return kDialog; }

const char* TDialog::GetClassName() {
    const DialogTemplate* t = FindDialog(resource_);
    return t && t->className ? t->className : "BorDlg";
}

void TDialog::CloseWindow() { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int result) {
    ElementState* state = layer::stateOf(this);
    if (!state) return;
    if (state->modal) {
        state->modalResult = result;
        state->modalEnded = true;
        if (auto* dialog = qobject_cast<QDialog*>(state->widget.data())) dialog->done(result);
        return;
    }
    ShutDownWindow();
}

void TDialog::Ok(RTMessage) {
    if (CanClose()) CloseWindow(IDOK);
}

void TDialog::Cancel(RTMessage) { CloseWindow(IDCANCEL); }

void TDialog::WMClose(RTMessage) {
    // A close message ends a dialog as Cancel does; a modeless one is then
    // destroyed and the framework deletes it.
    CloseWindow(IDCANCEL);
}
