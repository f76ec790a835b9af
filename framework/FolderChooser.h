#pragma once
// Asking the user for a folder: the window system's folder chooser, modal
// over its owner, through the layer's back end so that a test can answer it.
#include <string>
#include "Win.h"

// Opens the chooser at start ("" or a folder that is not there: the home
// folder); true with folder set to the chosen one's absolute path, false
// (folder as it was) when the user cancelled.
bool ChooseFolder(HWND owner, const char* caption, const std::string& start, std::string& folder);

namespace layer {
// The window system's own chooser, for the back end.
bool runFolderChooser(HWND owner, const std::string& caption, const std::string& start, std::string& folder);
}  // namespace layer
