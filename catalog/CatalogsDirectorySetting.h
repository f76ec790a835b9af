#pragma once
#include <string>

// The catalogs directory the viewer keeps in its settings file: the folder
// every catalog file name goes straight after (stored with its separator).
namespace catalogsetting {

// The stored value whole, however long; "" when none is set.
std::string catalogsDirectory();

// Stores value; on failure why says why and the old value stays.
bool storeCatalogsDirectory(const std::string& value, std::string* why);

}  // namespace catalogsetting
