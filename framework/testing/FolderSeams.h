#pragma once
// The folder chooser answered instead of the user, each request recorded;
// the names and tooltips a window gives assistive tools and the hovering mouse.
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "framework/Win.h"

namespace seams {

struct FolderRequest {
    HWND owner;
    std::string caption;
    std::string start;   // where the chooser opens
};
// The folder chosen, or nothing for a cancelled chooser.
using FolderAnswer = std::function<std::optional<std::string>(const FolderRequest&)>;
void answerFolderChooser(FolderAnswer answer);   // empty function: the real chooser again
const std::vector<FolderRequest>& folderRequests();

// The name a window gives assistive tools ("" when none).
std::string accessibleName(HWND window);
// The tooltip of a report list's column header ("" when none).
std::string columnToolTip(HWND listView, int column);

}  // namespace seams
