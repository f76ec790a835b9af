#include "YourFilesRows.h"
#include "yourfiles/FileMatch.h"

std::string entryTitleCell(const search::Hit& entry, long long fileSize) {
    const auto bytes = yourfiles::FileMatch::byteCount(entry.bytes);
    if (fileSize >= 0 && bytes == std::uint64_t(fileSize)) return entry.title;
    return entry.title + " (another size: " + entry.bytes + " bytes)";
}

std::vector<YourFilesRow> yourFilesRows(const std::vector<search::OwnFileEntries>& files) {
    std::vector<YourFilesRow> rows;
    rows.reserve(files.size());
    for (const search::OwnFileEntries& known : files) {
        const search::OwnFile& file = known.file;
        const std::string size = std::to_string(file.size);
        if (known.entries.empty()) {
            rows.push_back({{file.name, file.folder, size, kNoCatalogKnowsIt, "", ""}, std::nullopt});
            continue;
        }
        for (const search::Hit& entry : known.entries)
            rows.push_back({{file.name, file.folder, size, entryTitleCell(entry, file.size), entry.catalogTitle, entry.date}, entry});
    }
    return rows;
}
