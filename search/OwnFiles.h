#pragma once
// The user's own files in the index's database: the last walk's folders and
// files kept as a tree for the next walk, that walk's changes written back,
// and the lookups between files and entries by name (case ignored).
#include <string>
#include <vector>

#include "search/Concordance.h"
#include "search/Sqlite.h"
#include "yourfiles/FileTree.h"

namespace search {

// The last walk's tree, as FileWalk takes it back.
yourfiles::FileTree storedTree(sqlite3* conn);

// Writes a walk's changes (and when it began) in one transaction.
void storeWalk(sqlite3* conn, const yourfiles::WalkResult& walk);

// Forgets every folder and file.
void forgetOwnFiles(sqlite3* conn);

// The key an entry's file name is looked up by among the files, in SQL:
// the name as FileMatch::nameKey folds it.
std::string nameKeySql(const char* column);

// Fills in have and ownPath of each hit from the files the last walk found.
void markOwnCopies(sqlite3* conn, std::vector<Hit>& hits);

// The files whose name key holds the filter's, by name key then folder.
std::vector<OwnFileEntries> ownFilesOf(sqlite3* conn, const std::string& nameFilter, long limit);

// The entries whose file name has the name key of fileName's last part, in
// the order of their catalogs' titles, marked as markOwnCopies() marks them.
std::vector<Hit> entriesNamedIn(sqlite3* conn, const std::string& fileName);

}  // namespace search
