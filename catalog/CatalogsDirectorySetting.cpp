#include "catalog/CatalogsDirectorySetting.h"

#include <climits>
#include <vector>

#include "support/PrivateProfile.h"

namespace catalogsetting {

namespace {
constexpr const char* kFile = "morlevix.ini";
constexpr const char* kSection = "General";
constexpr const char* kKey = "CatDir";
}  // namespace

std::string catalogsDirectory() {
    // The reader copies what fits; a value that filled the room may have been
    // cut, so it is read again with twice the room.
    std::vector<char> room(256);
    for (;;) {
        const int copied = profile::getString(kSection, kKey, "", room.data(),
                                              static_cast<int>(room.size()), kFile);
        if (static_cast<std::size_t>(copied) + 1 < room.size() || room.size() > INT_MAX / 2)
            return std::string(room.data(), copied);
        room.assign(room.size() * 2, '\0');
    }
}

bool storeCatalogsDirectory(const std::string& value, std::string* why) {
    return profile::writeString(kSection, kKey, value.c_str(), kFile, why);
}

}  // namespace catalogsetting
