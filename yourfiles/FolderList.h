#pragma once
#include <string>
#include <vector>

namespace yourfiles {

// The folders of the user's own files, kept in the settings file's [Files]
// section with one key to a folder: Folder1=, Folder2=, ...
class FolderList {
public:
    static constexpr const char* kSection = "Files";

    // The folders in the order of their keys' numbers; empty values and a
    // folder named again are left out. No file or no section: none.
    static std::vector<std::string> load(const char* fileName = "morlevix.ini");

    // Stores the folders (empty ones and repeats left out) as Folder1..FolderN
    // in one atomic write, dropping the folder keys beyond them; every other
    // line of the file stays. On failure why says it and the file is as it was.
    static bool save(const std::vector<std::string>& folders,
                     const char* fileName = "morlevix.ini", std::string* why = nullptr);
};

}  // namespace yourfiles
