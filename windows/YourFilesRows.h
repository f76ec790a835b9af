#pragma once
// The rows of the Your files window made from the files and their entries:
// a row for each entry that describes a file, one row for a file that no
// catalog knows. No window here.
#include <optional>
#include <string>
#include <vector>
#include "search/Concordance.h"

struct YourFilesRow {
    // Name, Folder, Size, Title, Catalog, Date.
    std::vector<std::string> cells;
    std::optional<search::Hit> entry;   // what the row opens; none for an unknown file
};

// The Title cell of a file that no catalog knows.
constexpr const char* kNoCatalogKnowsIt = "No catalog knows this file";

// A folder below the home folder is shown from "~" on, as it is typed.
std::vector<YourFilesRow> yourFilesRows(const std::vector<search::OwnFileEntries>& files,
                                        const std::string& home = {});
std::string shownFolder(const std::string& folder, const std::string& home);

// The Title cell of an entry beside a file of that size: its title, with the
// entry's total bytes when they are not the file's size (the file is then
// often another version).
std::string entryTitleCell(const search::Hit& entry, long long fileSize);
