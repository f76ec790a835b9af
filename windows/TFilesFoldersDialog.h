#pragma once
#include <string>
#include <vector>
#include "framework/TDialog.h"
#include "framework/TListBox.h"

// "Your files folders": the list of the folders that hold the user's own
// files, a folder added by typing its path or with the folder chooser, the
// selected one removed. Nothing is stored here: OK copies the list into
// chosen, which the caller keeps.
class TFilesFoldersDialog : public TDialog {
public:
    static constexpr int listId = 8041;
    static constexpr int pathId = 8042;
    static constexpr int addId = 8043;
    static constexpr int browseId = 8044;
    static constexpr int removeId = 8045;

    TFilesFoldersDialog(TWindowsObject* parent, std::vector<std::string> folders,
                        std::vector<std::string>* chosen);

    void SetupWindow() override;
    // A path still typed in the field is added before the dialog ends.
    void Ok(RTMessage msg) override;
    void AddTyped(RTMessage msg);
    void Browse(RTMessage msg);
    void Remove(RTMessage msg);

    // The folders as the dialog lists them: absolute, without a trailing '/'.
    const std::vector<std::string>& folders() const { return folders_; }

    TListBox* list;

private:
    // False (and the user told) when the text names no absolute path.
    bool addFolder(const std::string& text);
    void refill(int select);

    std::vector<std::string> folders_;
    std::vector<std::string>* chosen_;
};
