#pragma once
#include <string>

// A private settings file: "[Section]" lines and "key=value" lines. Section and
// key match in any letter case; every other line is kept as it is; a write
// replaces the file atomically (a new file renamed over the old one).
namespace profile {

// Where a bare settings-file name lives: $XDG_CONFIG_HOME, else ~/.config.
// A name with a '/' is used as it stands.
std::string resolve(const char* fileName);

// Copies at most size-1 characters of the value (or of defaultValue) into
// buffer, zero-terminated; returns the number of characters copied.
int getString(const char* section, const char* key, const char* defaultValue,
              char* buffer, int size, const char* fileName);

// Returns true on success; on failure, why is the reason in words.
bool writeString(const char* section, const char* key, const char* value,
                 const char* fileName, std::string* why = nullptr);

}  // namespace profile
