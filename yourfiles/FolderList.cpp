#include "yourfiles/FolderList.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "support/PrivateProfile.h"

namespace yourfiles {

namespace {

constexpr char kPrefix[] = "folder";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;

// The number of a "FolderN" key in any letter case, N being 1 or more.
std::optional<unsigned long> folderNumber(const std::string& key) {
    if (key.size() <= kPrefixLength || key.size() > kPrefixLength + 9) return std::nullopt;
    for (std::size_t i = 0; i < kPrefixLength; ++i) {
        char c = key[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kPrefix[i]) return std::nullopt;
    }
    unsigned long number = 0;
    for (std::size_t i = kPrefixLength; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned long>(key[i] - '0');
    }
    if (number == 0) return std::nullopt;
    return number;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> distinctNamed(const std::vector<std::string>& folders) {
    std::vector<std::string> kept;
    for (const std::string& folder : folders)
        if (!folder.empty() && std::find(kept.begin(), kept.end(), folder) == kept.end())
            kept.push_back(folder);
    return kept;
}

}  // namespace

std::vector<std::string> FolderList::load(const char* fileName) {
    std::vector<std::pair<unsigned long, std::string>> numbered;
    for (auto& [key, value] : profile::getSection(kSection, fileName))
        if (const auto number = folderNumber(key)) numbered.emplace_back(*number, std::move(value));
    // "Folder2" and "folder02" may both be there: the order of the file decides between them.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> folders;
    for (auto& entry : numbered) folders.push_back(std::move(entry.second));
    return distinctNamed(folders);
}

bool FolderList::save(const std::vector<std::string>& folders, const char* fileName,
                      std::string* why) {
    const std::vector<std::string> kept = distinctNamed(folders);
    for (const std::string& folder : kept) {
        // The file drops blanks around a value, which would then name another folder.
        if (isBlank(folder.front()) || isBlank(folder.back())) {
            if (why) *why = "a folder name begins or ends with a blank: \"" + folder + "\"";
            return false;
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    for (std::size_t i = 0; i < kept.size(); ++i)
        changes.emplace_back("Folder" + std::to_string(i + 1), kept[i]);
    for (const auto& entry : profile::getSection(kSection, fileName)) {
        const auto number = folderNumber(entry.first);
        // Only the key spelt as one that is set is reused; "Folder02" beside "Folder2" goes.
        if (number && !(*number <= kept.size() && entry.first.size() == kPrefixLength +
                        std::to_string(*number).size()))
            changes.emplace_back(entry.first, std::nullopt);
    }
    return profile::writeStrings(kSection, changes, fileName, why);
}

}  // namespace yourfiles
