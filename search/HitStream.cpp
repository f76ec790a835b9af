// Every match of a query handed on one hit at a time, in order.
#include "search/HitStream.h"

#include <algorithm>
#include <vector>

#include "search/Lookup.h"
#include "search/OwnFiles.h"
#include "search/Schema.h"
#include "search/SqlFunctions.h"
#include "search/Transaction.h"

namespace search {

const char* const kHitColumns = "e.id, c.path, c.title, e.owner, e.file, e.title, e.keywords, e.date, e.downloads, "
                                "e.bytes, e.dcount, e.tbytes";

// Texts are assigned into the hit's own strings, which keep their room
// from one row to the next.
void readHit(const Statement& s, Hit& hit) {
    hit.place = placeOfRow(s.integer(0)).place;
    hit.catalogPath.assign(s.view(1));
    hit.catalogTitle.assign(s.view(2));
    hit.owner.assign(s.view(3));
    hit.file.assign(s.view(4));
    hit.title.assign(s.view(5));
    hit.keywords.assign(s.view(6));
    hit.date.assign(s.view(7));
    hit.downloads.assign(s.view(8));
    hit.bytes.assign(s.view(9));
    hit.downloadCount = s.integer(10);
    hit.totalBytes = s.integer(11);
}

namespace {

// For the sort of every match: its temporary data in a file, not in memory
// as the index keeps it otherwise (SQLite then sorts every row in memory,
// however many); four threads to sort; and the pieces each sorts in memory
// (the size of the page cache) smaller, so that the four stay within what
// one took. Undone at its end. The change drops the connection's temporary
// tables; they are made again where they are needed.
class SortOnDisk {
public:
    SortOnDisk(sqlite3* db, bool change) : db_(change ? db : nullptr) {
        if (!db_) return;
        cacheSize_ = pragmaValue(db_, "PRAGMA cache_size");
        execute(db_, "PRAGMA temp_store=FILE; PRAGMA threads=4; PRAGMA cache_size=-8192");
    }
    ~SortOnDisk() {
        if (!db_) return;
        const std::string undo =
            "PRAGMA temp_store=MEMORY; PRAGMA threads=0; PRAGMA cache_size=" + std::to_string(cacheSize_);
        sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr);
    }
    SortOnDisk(const SortOnDisk&) = delete;
    SortOnDisk& operator=(const SortOnDisk&) = delete;

private:
    sqlite3* db_;
    long long cacheSize_ = 0;
};

}  // namespace

long streamHits(sqlite3* db, const Query& q, Order order, bool reverse, long limit,
                const std::function<bool(const Hit&)>& onHit) {
    if (limit == 0) return 0;
    // Matched by the words table unless no word is asked for (filters, file: texts).
    const bool fullText = std::any_of(q.terms.begin(), q.terms.end(), [](const Query::Term& t) {
        return !t.negated && t.field != Query::Term::Field::File;
    });
    const bool sorts = order != Order::Relevance || fullText;
    // Before the snapshot: the temporary storage cannot change inside one.
    const SortOnDisk onDisk(db, sorts && limit < 0);
    Transaction reading(db, Transaction::forReading);
    Sql sql = matching(db, q, holdsDeadRows(db), limit >= 0 ? Reading::First : Reading::Every);
    sql.needsEntry = true;
    // The same order as the lookup's of every match: ties in id order.
    std::string orderText;
    if (order == Order::Relevance && sql.fullText)
        orderText = std::string(kRankSql) + (reverse ? " DESC, words.rowid DESC" : ", words.rowid");
    else
        orderText = orderBy(order, reverse, sql.id());
    // A match without its entry or its catalog is kept, to be told as damage.
    std::string text = std::string("SELECT ") + kHitColumns +
                       sql.from(" LEFT JOIN catalogs c ON c.id = " + catalogOfRowSql("e.id"), " LEFT JOIN") +
                       " ORDER BY " + orderText;
    if (limit >= 0) text += " LIMIT ?";
    long passed = 0;
    {
        Statement s(db, text.c_str());
        const int next = sql.bind(s, sql.match);
        if (limit >= 0) s.bind(next, static_cast<long long>(limit));
        // The user's own copies are looked up for a batch of hits at a time,
        // the same hits filled anew for each batch.
        std::vector<Hit> batch(kHitBatch);
        std::size_t filled = 0;
        bool going = true;
        auto handOn = [&] {
            if (filled < batch.size()) batch.resize(filled);
            markOwnCopies(db, batch);
            for (std::size_t i = 0; i < filled && going; ++i) {
                ++passed;
                going = onHit(batch[i]);
            }
            filled = 0;
        };
        while (going && s.step()) {
            if (s.isNull(0) || s.isNull(1)) throw DatabaseError{SQLITE_CORRUPT, "the entry of a match cannot be read"};
            readHit(s, batch[filled++]);
            if (filled == batch.size()) handOn();
        }
        if (going && filled > 0) handOn();
    }
    reading.commit();
    return passed;
}

}  // namespace search
