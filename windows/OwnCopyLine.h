#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "search/Concordance.h"

// The line a detail window shows of the user's copy of its entry's file,
// from the entries of that file's name as the concordance has them: "" when
// the user has no file of the name, else its path and whether its size is
// the entry's total bytes. The entry is found among them by its total bytes.
std::string ownCopyLine(const std::vector<search::Hit>& named, std::string_view totalBytes);
