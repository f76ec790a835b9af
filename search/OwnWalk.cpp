// The walk of the user's own folders after a pass over the catalogs.
#include "search/OwnWalk.h"

#include "search/OwnFiles.h"
#include "search/Schema.h"
#include "yourfiles/FileWalk.h"

namespace search {

void OwnWalk::setFolders(std::vector<std::string> folders) {
    std::lock_guard lock(mutex_);
    folders_ = std::move(folders);
}

void OwnWalk::pass(bool ownConnection) {
    try {
        runPass(ownConnection);
    } catch (const DatabaseError& e) {
        if (isDamage(e.code)) {
            // The next pass over the catalogs builds it anew, and walks again.
            std::lock_guard lock(store_.mutex());
            store_.rebuildDamaged();
        } else {
            board_.passFailed(e.message);
        }
    }
}

void OwnWalk::runPass(bool ownConnection) {
    std::vector<std::string> roots;
    {
        std::lock_guard lock(mutex_);
        if (!folders_) return;
        roots = *folders_;
    }
    sqlite3* own = nullptr;
    struct Closer {
        sqlite3*& db;
        ~Closer() { closeConnection(db); }
    } closer{own};
    const Store::Where where = store_.where();
    if (ownConnection && !where.memory) {
        int rc;
        own = openConnection(where.path, rc);
        if (!own) throw DatabaseError{rc, sqlite3_errstr(rc)};
        tuneConnection(own, false);
    }
    // The main connection is taken for each step only, so searches go on
    // between them; the walk itself holds no lock.
    auto with = [&](auto f) {
        if (own) return f(own);
        std::lock_guard lock(store_.mutex());
        if (!store_.connection()) throw DatabaseError{SQLITE_CANTOPEN, "the search index cannot be opened"};
        return f(store_.connection());
    };
    yourfiles::FileTree previous = with([](sqlite3* conn) { return storedTree(conn); });
    if (roots.empty() && previous.folders.empty()) {
        board_.setUnreadableFolders({});
        return;
    }
    const yourfiles::WalkResult walk = yourfiles::FileWalk::walk(roots, std::move(previous));
    if (cancel_) return;
    with([&](sqlite3* conn) {
        storeWalk(conn, walk);
        return 0;
    });
    std::vector<std::string> unreadable;
    for (const yourfiles::UnreadableFolder& folder : walk.unreadable) unreadable.push_back(folder.path);
    board_.setUnreadableFolders(std::move(unreadable));
}

}  // namespace search
