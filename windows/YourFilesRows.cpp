/*
 * Turns files and their entries into rows of text, in the order given. yourFilesRows shortens each
 * folder with shownFolder and words each entry's title with entryTitleCell; none of them keeps
 * state.
 */
#include "YourFilesRows.h"
#include "yourfiles/FileMatch.h"

std::string entryTitleCell(const search::Hit& entry, long long fileSize) {
    const auto bytes = yourfiles::FileMatch::byteCount(entry.bytes);
    // Byte text that is no number equals no size. An entry of "1200" beside a file of 1300 adds
    // "(another size: 1200 bytes)" to the title.
    if (fileSize >= 0 && bytes == std::uint64_t(fileSize)) return entry.title;
    return entry.title + " (another size: " + entry.bytes + " bytes)";
}

std::string shownFolder(const std::string& folder, const std::string& home) {
    // Trailing slashes go first, so a home of "/home/an/" also turns "/home/an/docs" into
    // "~/docs". An empty home or "/" shortens nothing.
    std::string top = home;
    while (top.size() > 1 && top.back() == '/') top.pop_back();
    if (top.empty() || top == "/" || folder.compare(0, top.size(), top) != 0) return folder;
    if (folder.size() == top.size()) return "~";
    if (folder[top.size()] != '/') return folder;   // /home/ann is not below /home/an
    return "~" + folder.substr(top.size());
}

std::vector<YourFilesRow> yourFilesRows(const std::vector<search::OwnFileEntries>& files, const std::string& home) {
    std::vector<YourFilesRow> rows;
    rows.reserve(files.size());
    for (const search::OwnFileEntries& known : files) {
        const search::OwnFile& file = known.file;
        const std::string size = std::to_string(file.size);
        const std::string folder = shownFolder(file.folder, home);
        if (known.entries.empty()) {
            rows.push_back({{file.name, folder, size, kNoCatalogKnowsIt, "", ""}, std::nullopt});
            continue;
        }
        for (const search::Hit& entry : known.entries)
            rows.push_back({{file.name, folder, size, entryTitleCell(entry, file.size), entry.catalogTitle, entry.date}, entry});
    }
    return rows;
}
