/*
 * Edits a private copy of a folder list and hands it back on OK. Typed and browsed paths both go
 * through addFolder, which brings them to one form with folderOf and keeps duplicates out; refill
 * then rebuilds the list box. Rows stand in the order of folders_, so a row number serves as an
 * index into it, and each change of folders_ must be followed by a refill.
 */
#include "TFilesFoldersDialog.h"
#include <algorithm>
#include <utility>
#include "framework/FolderChooser.h"
#include "framework/Resources.h"
#include "framework/WindowNames.h"
#include "support/HomePath.h"

namespace {

constexpr const char* kTemplate = "DLG_FILESFOLDERS";
// Where the list stands in the template's dialog units: beside the buttons,
// under its label.
constexpr int kListX = 7, kListY = 18, kListW = 186, kListH = 80;

// The typed text as a folder: "~" put as the home folder, the trailing '/'
// dropped (the root kept); "" when it is no absolute path.
std::string folderOf(const std::string& typed) {
    // Blanks around the path are dropped, those inside it stay. With /home/me as the home folder,
    // " ~/my files/ " gives "/home/me/my files".
    const std::size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::string path = expandHome(typed.substr(first, typed.find_last_not_of(" \t") - first + 1));
    // Tested after "~" is expanded, so "~/files" can pass while "files/mine" gives "".
    if (path.empty() || path[0] != '/') return {};
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

RECT listPlace() {
    const DialogTemplate* dialog = FindDialog(kTemplate);
    // The fixed rectangle serves when the template is not found, so the list still gets a usable
    // size.
    return dialog ? DialogUnitsToPixels(*dialog, kListX, kListY, kListW, kListH) : RECT{10, 30, 300, 160};
}

}  // namespace

TFilesFoldersDialog::TFilesFoldersDialog(TWindowsObject* parent, std::vector<std::string> folders,
                                         std::vector<std::string>* chosen)
    : TDialog(parent, kTemplate), chosen_(chosen) {
    // The first of several equal folders keeps its place. The strings are compared as given,
    // without folderOf.
    for (const std::string& folder : folders)
        if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end() && !folder.empty())
            folders_.push_back(folder);
    const RECT place = listPlace();
    list = new TListBox(this, listId, place.left, place.top, place.right - place.left, place.bottom - place.top);
    list->Attr.Style &= ~LBS_SORT;   // in the order they were added, as they are stored
    Respond(ID_FIRST + addId, &TFilesFoldersDialog::AddTyped);
    Respond(ID_FIRST + browseId, &TFilesFoldersDialog::Browse);
    Respond(ID_FIRST + removeId, &TFilesFoldersDialog::Remove);
}

void TFilesFoldersDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetAccessibleName(list->HWindow, "Folders of your files");
    SetAccessibleName(GetDlgItem(HWindow, pathId), "Folder to add");
    refill(folders_.empty() ? -1 : 0);
    SetFocus(folders_.empty() ? GetDlgItem(HWindow, pathId) : list->HWindow);
}

bool TFilesFoldersDialog::addFolder(const std::string& text) {
    const std::string folder = folderOf(text);
    if (folder.empty()) {
        BWCCMessageBox(HWindow, "Invalid path given.", nullptr, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    auto known = std::find(folders_.begin(), folders_.end(), folder);
    // insert may move the vector's storage, so its returned iterator replaces the old one before
    // the row is computed from it.
    if (known == folders_.end()) known = folders_.insert(folders_.end(), folder);
    refill(int(known - folders_.begin()));
    return true;
}

void TFilesFoldersDialog::refill(int select) {
    list->ClearList();
    for (const std::string& folder : folders_) list->AddString(folder.c_str());
    // After the last row is removed the selection moves to the new last one: of three rows,
    // removing row 2 selects row 1. An empty list gives -1, no selection.
    if (select >= int(folders_.size())) select = int(folders_.size()) - 1;
    list->SetSelIndex(select);
}

void TFilesFoldersDialog::AddTyped(RTMessage) {
    const HWND field = GetDlgItem(HWindow, pathId);
    char typed[1024] = {};
    GetDlgItemText(HWindow, pathId, typed, sizeof typed);
    // The text stays for mending when it names no folder.
    if (addFolder(typed)) SetDlgItemText(HWindow, pathId, "");
    SetFocus(field);
}

void TFilesFoldersDialog::Browse(RTMessage) {
    const int selected = list->GetSelIndex();
    // The chooser starts at the selected folder, or gets "" when no row is selected.
    const std::string start = selected >= 0 && selected < int(folders_.size()) ? folders_[std::size_t(selected)] : "";
    std::string chosen;
    if (ChooseFolder(HWindow, "Add a folder of your files", start, chosen)) addFolder(chosen);
    SetFocus(list->HWindow);
}

void TFilesFoldersDialog::Remove(RTMessage) {
    const int selected = list->GetSelIndex();
    if (selected < 0 || selected >= int(folders_.size())) return;
    folders_.erase(folders_.begin() + selected);
    refill(selected);
    SetFocus(folders_.empty() ? GetDlgItem(HWindow, pathId) : list->HWindow);
}

void TFilesFoldersDialog::Ok(RTMessage msg) {
    char typed[1024] = {};
    GetDlgItemText(HWindow, pathId, typed, sizeof typed);
    const bool blank = std::string(typed).find_first_not_of(" \t") == std::string::npos;
    // A typed path that is refused keeps the dialog open and leaves chosen_ untouched. A blank
    // field is no error, so OK then takes the list as it stands.
    if (!blank && !addFolder(typed)) return;
    if (chosen_) *chosen_ = folders_;
    TDialog::Ok(msg);
}
