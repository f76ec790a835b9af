#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A private settings file: "[Section]" lines and "key=value" lines. Section and
// key match in any letter case; every other line is kept as it is; a write
// replaces the file atomically (a new file renamed over the old one).
namespace profile {

// Where a bare settings-file name lives: $XDG_CONFIG_HOME, else ~/.config.
// A name with a '/' is used as it stands.
std::string resolve(const char* fileName);

// Copies at most size-1 characters of the value (or of defaultValue) into
// buffer, zero-terminated; returns the number of characters copied. The first
// "[section]" of that name counts (blanks around the brackets' contents are
// ignored) and in it the first "key=value" line of that key; blanks around
// key and value are dropped, and CR LF line ends are read like LF ones.
int getString(const char* section, const char* key, const char* defaultValue,
              char* buffer, int size, const char* fileName);

// Returns true on success; on failure, why is the reason in words and the old
// file is left as it was. Replaces the value of the first key of that name in
// the first section of that name, else adds the key after the section's last
// non-blank line, else adds a blank line, the section and the key at the end.
// Every other line keeps its bytes (a last line without a line end gains one
// when something is added after it); added lines end as the file's first line
// does (CR LF or LF). A section, key or value holding CR or LF is refused.
// The file's permission bits are kept; a missing folder is created.
bool writeString(const char* section, const char* key, const char* value,
                 const char* fileName, std::string* why = nullptr);

// Every "key=value" line of the first section of that name, in the file's
// order, each value whole however long; a key met again (in any letter case)
// counts only the first time. Blanks and CR as getString drops them.
std::vector<std::pair<std::string, std::string>> getSection(const char* section,
                                                            const char* fileName);

// Several keys of one section in one atomic write: each change sets its key
// as writeString does, or, without a value, drops every line of that key
// from the first section of that name. Nothing is written when any section,
// key or value holds CR or LF.
bool writeStrings(const char* section,
                  const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                  const char* fileName, std::string* why = nullptr);

}  // namespace profile
