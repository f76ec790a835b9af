#pragma once
#include <string>
#include <vector>

namespace layer {

// Where a help file named without a folder is looked for, first to last:
// beside the program (the build tree), in share/morlevix beside the program's
// own folder (an install to any prefix, a package), and in the data folder
// configured at build time. A folder that comes twice is looked in once.
std::vector<std::string> helpFolders(const std::string& programFolder,
                                     const std::string& configuredFolder);

}  // namespace layer
