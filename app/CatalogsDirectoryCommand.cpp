#include "CatalogsDirectoryCommand.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TMainFrame.h"
#include "catalog/CatalogsDirectorySetting.h"
#include "framework/TApplication.h"
#include "framework/TInputDialog.h"
#include "support/HomePath.h"
#include "windows/HandOver.h"
#include "windows/TIdxWindow.h"

namespace {
constexpr const char* kCaption = "Catalogs directory";
// What the typed text can hold; a home expansion must not store more.
constexpr std::size_t kLongestValue = 255;
}  // namespace

void TCatalogsDirectoryCommand::run(TMainFrame& frame) {
    // Room for a typed 254 characters and the separator added below; a longer
    // stored value (written by hand) is shown whole, never cut.
    const std::string stored = catalogsetting::catalogsDirectory();
    std::vector<char> text(std::max<std::size_t>(256, stored.size() + 2), '\0');
    stored.copy(text.data(), stored.size());
    const int room = static_cast<int>(text.size()) - 1;

    std::string value;
    for (;;) {
        auto* dialog = new TInputDialog(&frame, kCaption, "Enter the directory for the catalogs",
                                        text.data(), room);
        if (GetApplicationObject()->ExecDialog(dialog) != IDOK) return;

        // Readers put file names straight after the value, so it must end
        // with the separator. The dialog leaves room for it.
        const std::size_t length = std::strlen(text.data());
        // An empty field names no directory; the separator added below must
        // not turn it into the root.
        const bool named = length != 0;
        if (length == 0 || text[length - 1] != '/') {
            if (length + 1 < text.size()) {
                text[length] = '/';
                text[length + 1] = '\0';
            }
        }

        value = expandHome(text.data());
        if (named && !value.empty() && value[0] == '/' && value.size() <= kLongestValue) break;
        BWCCMessageBox(frame.HWindow, "Invalid path given.", nullptr, MB_ICONEXCLAMATION | MB_OK);
    }

    std::string why;
    if (!catalogsetting::storeCatalogsDirectory(value, &why)) {
        const std::string message = "The catalogs directory could not be saved: " + why;
        BWCCMessageBox(frame.HWindow, message.c_str(), kCaption, MB_ICONSTOP | MB_OK);
    }

    if (TIdxWindow* index = frame.indexWindow()) PostMessage(index->HWindow, WM_RESCAN, 0, 0);
}
