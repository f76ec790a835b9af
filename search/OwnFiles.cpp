// The user's own files in the database: the walk's tree kept and written
// back, and the lookups between files and entries by name.
#include "search/OwnFiles.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <map>
#include <optional>

#include "search/EntryNames.h"
#include "search/Lookup.h"
#include "search/Schema.h"
#include "search/Statement.h"
#include "search/Transaction.h"
#include "yourfiles/FileMatch.h"

namespace search {

using yourfiles::FileMatch;
using yourfiles::FolderChange;

namespace {

// Without a '/', rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name. A path
// ending in '/' gives an empty name, which entriesNamedIn() turns into no entries.
std::string lastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Adds the '/' only where the folder lacks one: "/a" and "x" give "/a/x", and the root "/" gives
// "/x" rather than "//x".
std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() != '/' ? folder + '/' + name : folder + name;
}

// How an entry stands against one file of its name.
Hit::Have haveOf(const Hit& hit, long long size) {
    // An entry whose size text gives no byte count is told as OtherSize, never as Same.
    const auto bytes = FileMatch::byteCount(hit.bytes);
    return bytes && static_cast<long long>(*bytes) == size ? Hit::Have::Same : Hit::Have::OtherSize;
}

// Orders by folded title, then by catalog path, so two catalogs of one title don't mix their
// entries, then by place within the catalog. The titles are folded again at each comparison, which
// suits the short lists of one name.
void inCatalogOrder(std::vector<Hit>& hits) {
    auto folded = [](const std::string& text) { return FileMatch::nameKey(text); };
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
        const std::string ka = folded(a.catalogTitle), kb = folded(b.catalogTitle);
        if (ka != kb) return ka < kb;
        if (a.catalogPath != b.catalogPath) return a.catalogPath < b.catalogPath;
        return a.place < b.place;
    });
}

// The entries of one name key, read as hits.
std::vector<Hit> entriesOfKey(sqlite3* conn, const std::string& key) {
    std::vector<long long> ids;
    EntryNameLookup(conn).idsOf(key, ids);
    Results results;
    readHits(conn, ids, results);
    inCatalogOrder(results.hits);
    // A member of a local is not moved out by a plain return: without std::move the whole list
    // would be copied.
    return std::move(results.hits);
}

}  // namespace

// The column goes into the SQL text as it stands, so it must be a column's name, not a value.
// Lookups meet only while lower() folds as FileMatch::nameKey does, since storeWalk() fills
// name_key by the latter.
std::string nameKeySql(const char* column) { return std::string("lower(") + column + ")"; }

yourfiles::FileTree storedTree(sqlite3* conn) {
    yourfiles::FileTree tree;
    tree.walkedAt = pragmaValue(conn, "SELECT walked_at FROM walks WHERE id = 1");
    // From a folder's row id to its index in tree.folders. An index stays right while the vector
    // grows; a pointer would not.
    std::map<long long, std::size_t> byId;
    Statement folders(conn, "SELECT id, path, mtime, state FROM folders ORDER BY path");
    while (folders.step()) {
        byId[folders.integer(0)] = tree.folders.size();
        tree.folders.push_back({folders.text(1), folders.integer(2),
                                static_cast<yourfiles::FolderState>(folders.integer(3)), {}});
    }
    Statement files(conn, "SELECT folder, name, size, mtime FROM files ORDER BY folder, name");
    while (files.step()) {
        const auto it = byId.find(files.integer(0));
        // A file whose folder has no row has no place in the tree and is left out.
        if (it == byId.end()) continue;
        tree.folders[it->second].files.push_back(
            {files.text(1), static_cast<std::uint64_t>(files.integer(2)), files.integer(3)});
    }
    return tree;
}

void storeWalk(sqlite3* conn, const yourfiles::WalkResult& walk) {
    Transaction transaction(conn);
    Statement folderId(conn, "SELECT id FROM folders WHERE path = ?1");
    // The upsert keeps the row, and so the id, of a folder already stored. INSERT OR REPLACE would
    // delete it and could give a new id, cutting its files' rows off from it.
    Statement putFolder(conn,
                        "INSERT INTO folders(path, mtime, state) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(path) DO UPDATE SET mtime = excluded.mtime, state = excluded.state");
    Statement dropFolder(conn, "DELETE FROM folders WHERE id = ?1");
    Statement dropFilesOf(conn, "DELETE FROM files WHERE folder = ?1");
    // name_key needs no update: a conflict means the same name, hence the same key.
    Statement putFile(conn,
                      "INSERT INTO files(folder, name, name_key, size, mtime) VALUES(?1, ?2, ?3, ?4, ?5) "
                      "ON CONFLICT(folder, name) DO UPDATE SET size = excluded.size, mtime = excluded.mtime");
    Statement dropFile(conn, "DELETE FROM files WHERE folder = ?1 AND name = ?2");
    auto idOf = [&](const std::string& path) -> std::optional<long long> {
        folderId.bind(1, path);
        std::optional<long long> id;
        if (folderId.step()) id = folderId.integer(0);
        // The statement must be reset before it is bound again for the next path.
        folderId.reset();
        return id;
    };
    for (const FolderChange& change : walk.changes) {
        if (change.kind == FolderChange::Kind::removed) {
            if (const auto id = idOf(change.path)) {
                // The files go by their folder's id, so they are deleted here explicitly along
                // with its row.
                dropFilesOf.bind(1, *id).run();
                dropFolder.bind(1, *id).run();
            }
            continue;
        }
        putFolder.bind(1, change.path).bind(2, static_cast<long long>(change.mtime));
        putFolder.bind(3, static_cast<long long>(change.state)).run();
        // The upsert just run ensures the row. The id is looked up because SQLite's last insert
        // rowid does not change when an upsert updates.
        const long long id = *idOf(change.path);
        for (const auto* list : {&change.filesAdded, &change.filesChanged}) {
            for (const yourfiles::LocalFile& file : *list) {
                putFile.bind(1, id).bind(2, file.name).bind(3, FileMatch::nameKey(file.name));
                putFile.bind(4, static_cast<long long>(file.size)).bind(5, static_cast<long long>(file.mtime)).run();
            }
        }
        // Removed by exact name, not by key: in one folder "A.txt" and "a.txt" are two files.
        for (const std::string& name : change.filesRemoved) dropFile.bind(1, id).bind(2, name).run();
    }
    // The single row of id 1 is the one storedTree() reads the time from.
    Statement walked(conn, "INSERT OR REPLACE INTO walks(id, walked_at) VALUES(1, ?1)");
    walked.bind(1, static_cast<long long>(walk.tree.walkedAt)).run();
    transaction.commit();
}

void forgetOwnFiles(sqlite3* conn) {
    Transaction transaction(conn);
    execute(conn, "DELETE FROM files; DELETE FROM folders; DELETE FROM walks;");
    transaction.commit();
}

void markOwnCopies(sqlite3* conn, std::vector<Hit>& hits) {
    // With no files stored, the hits keep whatever have and ownPath they came with.
    if (hits.empty() || !pragmaValue(conn, "SELECT EXISTS(SELECT 1 FROM files)")) return;
    // A copy of the entry's size first, then in path order.
    Statement copy(conn,
                   "SELECT fo.path, f.name, f.size FROM files f JOIN folders fo ON fo.id = f.folder "
                   "WHERE f.name_key = lower(?1) ORDER BY f.size IS ?2 DESC, fo.path, f.name LIMIT 1");
    for (Hit& hit : hits) {
        const auto bytes = FileMatch::byteCount(hit.bytes);
        copy.bind(1, hit.file);
        // SQLite's integers are signed 64-bit; a larger count is bound as null, like an unknown
        // one.
        if (bytes && *bytes <= static_cast<std::uint64_t>(INT64_MAX))
            copy.bind(2, static_cast<long long>(*bytes));
        else
            copy.bind(2, nullptr);
        if (copy.step()) {
            hit.ownPath = joined(copy.text(0), copy.text(1));
            hit.have = haveOf(hit, copy.integer(2));
        } else {
            // Clears what an earlier marking may have left in the hit.
            hit.ownPath.clear();
            hit.have = Hit::Have::None;
        }
        copy.reset();
    }
}

std::vector<OwnFileEntries> ownFilesOf(sqlite3* conn, const std::string& nameFilter, long limit) {
    // instr takes the filter literally, so '%' and '_' are no wildcards, and an empty filter
    // matches every file. A negative limit means none to SQLite.
    Statement s(conn,
                "SELECT fo.path, f.name, f.size, f.mtime, f.name_key FROM files f JOIN folders fo ON fo.id = f.folder "
                "WHERE instr(f.name_key, ?1) > 0 ORDER BY f.name_key, fo.path, f.name LIMIT ?2");
    s.bind(1, FileMatch::nameKey(nameFilter)).bind(2, static_cast<long long>(limit));
    std::vector<OwnFileEntries> found;
    std::vector<std::string> keys;
    while (s.step()) {
        OwnFileEntries& one = found.emplace_back();
        one.file.folder = s.text(0);
        one.file.name = s.text(1);
        one.file.path = joined(one.file.folder, one.file.name);
        one.file.size = s.integer(2);
        one.file.mtime = s.integer(3);
        keys.push_back(s.text(4));
    }
    s.reset();
    // A pass writing much of the index makes its name index at its end: until
    // then each file's entries would cost a reading of every entry.
    EntryNameLookup ofKey(conn);
    // The files are still returned, with their entries empty.
    if (!ofKey.indexed()) return found;
    // The entries of every file read in one go (the caller holds one
    // snapshot, so every id has its row); each row then tells how its
    // entries stand against this very file.
    std::vector<long long> ids;
    std::vector<std::size_t> counts(found.size(), 0);
    for (std::size_t i = 0; i < found.size(); ++i) {
        // idsOf() appends to ids, so the growth is this file's count. Files of 2, 0 and 3 entries
        // take the hits [0, 2), [2, 2) and [2, 5).
        const std::size_t before = ids.size();
        ofKey.idsOf(keys[i], ids);
        counts[i] = ids.size() - before;
    }
    Results all;
    readHits(conn, ids, all);
    std::size_t at = 0;
    // Stops before a slice that would reach past the hits read.
    for (std::size_t i = 0; i < found.size() && at + counts[i] <= all.hits.size(); ++i) {
        const auto first = all.hits.begin() + static_cast<std::ptrdiff_t>(at);
        found[i].entries.assign(std::make_move_iterator(first),
                                std::make_move_iterator(first + static_cast<std::ptrdiff_t>(counts[i])));
        at += counts[i];
        // Sorted only after the cut: the slices rely on the hits being in the order of ids.
        inCatalogOrder(found[i].entries);
        for (Hit& hit : found[i].entries) {
            // Files sharing a name key each have their own hits, so one entry may be Same beside
            // one file and OtherSize beside another.
            hit.have = haveOf(hit, found[i].file.size);
            hit.ownPath = found[i].file.path;
        }
    }
    return found;
}

std::vector<Hit> entriesNamedIn(sqlite3* conn, const std::string& fileName) {
    const std::string name = lastPart(fileName);
    if (name.empty()) return {};
    std::vector<Hit> hits = entriesOfKey(conn, FileMatch::nameKey(name));
    markOwnCopies(conn, hits);
    return hits;
}

}  // namespace search
