/*
 * Has the user edit the stored list of folders in a dialog, saves the result and hands it to the
 * frame; a cancel changes nothing.
 */
#include "FilesFoldersCommand.h"

#include <string>

#include "TMainFrame.h"
#include "framework/TApplication.h"
#include "windows/TFilesFoldersDialog.h"
#include "yourfiles/FolderList.h"

void TFilesFoldersCommand::run(TMainFrame& frame) {
    std::vector<std::string> folders;
    auto* dialog = new TFilesFoldersDialog(&frame, yourfiles::FolderList::load(), &folders);
    if (GetApplicationObject()->ExecDialog(dialog) != IDOK) return;

    std::string why;
    if (!yourfiles::FolderList::save(folders, "morlevix.ini", &why)) {
        const std::string message = "The folders of your files could not be saved: " + why;
        BWCCMessageBox(frame.HWindow, message.c_str(), "Your files folders", MB_ICONSTOP | MB_OK);
    }
    // Reached after a failed save too, so the new folders still hold for this run.
    frame.ownFoldersChanged(folders);
}
