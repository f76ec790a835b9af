#pragma once
#include <string>
#include <vector>

namespace catalogdir {

// The names of the catalog candidates in a directory: regular files (links
// followed) whose name ends in ".CAT" in any letter case, dot-files left out,
// in byte order. A directory that cannot be read gives no names.
std::vector<std::string> candidates(const std::string& directory);

}  // namespace catalogdir
