// The database's tables, their version, the connection settings and the row-id layout.
#include "search/Schema.h"

#include "search/ListeningTokenizer.h"
#include "search/SqlFunctions.h"
#include "search/Statement.h"
#include "search/Transaction.h"

namespace search {

namespace {

constexpr int kApplicationId = 0x4D4C5658;   // "MLVX"
constexpr int kSchemaVersion = 11;

// Entries hold the texts a match shows. The words table indexes them and the
// description without keeping a copy (contentless), so its rows cannot be
// taken out one by one: a catalog indexed again gets a new id, and the rows
// of its old id stay behind, dead, left out of every search, until they
// outweigh the living ones and the index is built anew. The names table knows
// which three-letter pieces a file name holds, not where: it narrows a file:
// search down, a LIKE on the name decides.
constexpr const char* kSchema = R"(
-- The catalogs folder (its real path) this index is of: the file's name is
-- made of a hash of it, and two folders of one hash never share a file.
CREATE TABLE folder(path TEXT NOT NULL);
CREATE TABLE catalogs(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    title TEXT,              -- NULL: the file is no catalog (no header line)
    size INTEGER NOT NULL, mtime INTEGER NOT NULL, inode INTEGER NOT NULL,
    entries INTEGER NOT NULL);
CREATE TABLE dead(id INTEGER PRIMARY KEY, entries INTEGER NOT NULL);
-- Every word the words table was given, as its tokenizer made it: the word
-- being typed is looked up here and the words it begins are searched for,
-- which the words table finds several times quicker than the prefix itself.
-- Words of dead rows stay: they find nothing. The words table's tokenizer
-- "morlevix" is unicode61 that tells the pass the words it makes.
-- docs: the entries holding the word when the words were last listed from
-- the words table's own list (NULL for a word heard since).
CREATE TABLE terms(term TEXT PRIMARY KEY, docs INTEGER) WITHOUT ROWID;
-- The words of long lists (kLongListDocs entries and more), which the pieces
-- of a prefix read apart: a letter begins a hundred thousand words.
CREATE INDEX terms_long ON terms(term) WHERE docs >= 1000;
-- Catalogs whose words are not in terms yet: a pass that writes much of the
-- index copies them from the words table's own list once at its end, which
-- costs less than hearing every word. Until then a prefix is asked for as it is.
CREATE TABLE unlisted(id INTEGER PRIMARY KEY);
CREATE TABLE entries(
    id INTEGER PRIMARY KEY,
    owner TEXT, file TEXT, title TEXT, keywords TEXT,
    date TEXT, datekey INTEGER, downloads TEXT, bytes TEXT, dcount INTEGER, tbytes INTEGER);
CREATE VIRTUAL TABLE words USING fts5(title, keywords, file, description, owner,
    content='', tokenize='morlevix remove_diacritics 2');
CREATE VIRTUAL TABLE names USING fts5(file, content='entries', content_rowid='id', tokenize='trigram',
    detail=none, columnsize=0);
-- The user's own files as the last walk found them: a folder's time lets
-- the next walk pass over an unchanged folder; a file is looked up by its
-- name key (FileMatch::nameKey) and an entry by the same key of its file
-- (entry_names and recent_names, EntryNames.h): SQLite's own lower() folds
-- ASCII letters only, as FileMatch does, and keeps the database open to any
-- SQLite tool.
CREATE TABLE folders(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    mtime INTEGER NOT NULL, state INTEGER NOT NULL);
CREATE TABLE files(
    id INTEGER PRIMARY KEY,
    folder INTEGER NOT NULL, name TEXT NOT NULL, name_key TEXT NOT NULL,
    size INTEGER NOT NULL, mtime INTEGER NOT NULL);
CREATE UNIQUE INDEX files_in_folder ON files(folder, name);
CREATE INDEX files_by_name ON files(name_key, size);
CREATE TABLE walks(id INTEGER PRIMARY KEY CHECK (id = 1), walked_at INTEGER NOT NULL);
CREATE TABLE entry_names(key TEXT NOT NULL, id INTEGER NOT NULL, PRIMARY KEY(key, id)) WITHOUT ROWID;
CREATE TABLE recent_names(key TEXT NOT NULL, id INTEGER NOT NULL, PRIMARY KEY(key, id)) WITHOUT ROWID;
-- Merging the index's segments sixteen at a time rather than four costs
-- searches little and saves a quarter of the time of a first build.
INSERT INTO words(words, rank) VALUES('automerge', 16);
-- What a transaction adds is held in memory up to this size before it is
-- written as one piece: a pass's large transactions make few, large pieces.
INSERT INTO words(words, rank) VALUES('hashsize', 67108864);
)";

}  // namespace

std::string catalogOfRowSql(const char* column) {
    return "(" + std::string(column) + " >> " + std::to_string(kPlaceBits) + ")";
}

Schema ensureSchema(sqlite3* db) {
    auto state = [&] {
        const long long id = pragmaValue(db, "PRAGMA application_id");
        const long long version = pragmaValue(db, "PRAGMA user_version");
        if (id == kApplicationId) return version == kSchemaVersion ? Schema::Ready : Schema::Outdated;
        if (id != 0 || version != 0 || pragmaValue(db, "SELECT count(*) FROM sqlite_master") != 0)
            return Schema::Foreign;
        return Schema::Ready;   // empty: made below
    };
    if (pragmaValue(db, "PRAGMA application_id") == kApplicationId &&
        pragmaValue(db, "PRAGMA user_version") == kSchemaVersion)
        return Schema::Ready;
    Transaction transaction(db);
    // Another viewer may have made them meanwhile.
    const Schema found = state();
    if (found != Schema::Ready || pragmaValue(db, "PRAGMA application_id") == kApplicationId) return found;
    execute(db, kSchema);
    const std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
    execute(db, pragmas.c_str());
    transaction.commit();
    return Schema::Ready;
}

bool claimFolder(sqlite3* db, const std::string& folder) {
    {
        // A claimed file is only read: each start takes no write lock.
        Statement owner(db, "SELECT path FROM folder LIMIT 1");
        if (owner.step()) return owner.text(0) == folder;
    }
    Transaction transaction(db);
    {
        Statement claim(db, "INSERT INTO folder(path) SELECT ?1 WHERE NOT EXISTS(SELECT 1 FROM folder)");
        claim.bind(1, folder);
        claim.step();
    }
    Statement owner(db, "SELECT path FROM folder LIMIT 1");
    const bool ours = owner.step() && owner.text(0) == folder;
    owner.reset();
    transaction.commit();
    return ours;
}

void tuneConnection(sqlite3* db, bool memory) {
    // Taken by a new database only, before its first page is written: the
    // words table writes its pieces a quarter quicker on pages of 16 KiB
    // than of 4 KiB.
    execute(db, "PRAGMA page_size=16384");
    if (!memory) {
        execute(db, "PRAGMA journal_mode=WAL");
        execute(db, "PRAGMA synchronous=NORMAL");
        // A pass's large transactions grow the log; it shrinks back after
        // each checkpoint rather than keeping its largest size.
        execute(db, "PRAGMA journal_size_limit=16777216");
    }
    execute(db, "PRAGMA cache_size=-32768");
    // The library may be built to overwrite every freed page with zeros; the
    // words table frees many as it merges its pieces, and a cache of public
    // catalogs keeps no secrets.
    execute(db, "PRAGMA secure_delete=OFF");
    execute(db, "PRAGMA temp_store=MEMORY");
    registerSqlFunctions(db);
    registerListeningTokenizer(db);
}

}  // namespace search
