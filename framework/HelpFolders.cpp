/*
 * Builds an ordered list of distinct folders from up to two inputs. Each candidate is normalised
 * first, so that two spellings of one folder compare equal as strings.
 */
#include "HelpFolders.h"
#include <algorithm>
#include <filesystem>

namespace layer {

std::vector<std::string> helpFolders(const std::string& programFolder,
                                     const std::string& configuredFolder) {
    namespace fs = std::filesystem;
    auto tidy = [](const fs::path& p) {
        // Works on the text alone and asks nothing of the disk: /opt/app/bin/../share/morlevix
        // becomes /opt/app/share/morlevix.
        std::string s = p.lexically_normal().string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    };
    std::vector<std::string> folders;
    auto add = [&](const std::string& folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    if (!programFolder.empty()) {
        add(tidy(programFolder));
        add(tidy(fs::path(programFolder) / ".." / "share" / "morlevix"));
    }
    if (!configuredFolder.empty()) add(tidy(configuredFolder));
    return folders;
}

}  // namespace layer
