#include "CatalogsDirectoryCommand.h"

#include <cstring>
#include <string>

#include "TMainFrame.h"
#include "framework/TApplication.h"
#include "framework/TInputDialog.h"
#include "support/HomePath.h"
#include "support/PrivateProfile.h"
#include "windows/HandOver.h"
#include "windows/TIdxWindow.h"

namespace {
constexpr const char* kSettingsFile = "morlevix.ini";
constexpr const char* kSection = "General";
constexpr const char* kKey = "CatDir";
constexpr const char* kCaption = "Catalogs directory";
// What the working text can hold; a home expansion must not store more.
constexpr std::size_t kLongestValue = 255;
}  // namespace

void TCatalogsDirectoryCommand::run(TMainFrame& frame) {
    char text[256] = {};
    profile::getString(kSection, kKey, "", text, 255, kSettingsFile);

    std::string value;
    for (;;) {
        auto* dialog = new TInputDialog(&frame, kCaption, "Enter the directory for the catalogs",
                                        text, 255);
        if (GetApplicationObject()->ExecDialog(dialog) != IDOK) return;

        // Readers put file names straight after the value, so it must end
        // with the separator. The dialog leaves room for it (254 + 1 < 256).
        const std::size_t length = std::strlen(text);
        // An empty field names no directory; the separator added below must
        // not turn it into the root.
        const bool named = length != 0;
        if (length == 0 || text[length - 1] != '/') {
            if (length + 1 < sizeof text) {
                text[length] = '/';
                text[length + 1] = '\0';
            }
        }

        value = expandHome(text);
        if (named && !value.empty() && value[0] == '/' && value.size() <= kLongestValue) break;
        BWCCMessageBox(frame.HWindow, "Invalid path given.", nullptr, MB_ICONEXCLAMATION | MB_OK);
    }

    std::string why;
    if (!profile::writeString(kSection, kKey, value.c_str(), kSettingsFile, &why)) {
        const std::string message = "The catalogs directory could not be saved: " + why;
        BWCCMessageBox(frame.HWindow, message.c_str(), kCaption, MB_ICONSTOP | MB_OK);
    }

    if (TIdxWindow* index = frame.indexWindow()) PostMessage(index->HWindow, WM_RESCAN, 0, 0);
}
