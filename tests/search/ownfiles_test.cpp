// The user's own files in the concordance: the walk into its tables, the
// have: and catalog: terms, and the lookups between files and entries.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <sqlite3.h>

#include "search/Query.h"
#include "tests/search/SearchFixture.h"
#include "yourfiles/FileMatch.h"

namespace {

using search::Concordance;
using search::Hit;
using search::Order;
using searchtest::Entry;
using yourfiles::FileMatch;
using yourfiles::Presence;

// Sets up scratch folders that play the user's own folders beside the catalogs the base fixture
// provides. A test makes its files with ownFile, hands the folders to setOwnFolders as own spells
// them, and then runs a pass, since it is the pass that walks them.
class OwnFiles : public searchtest::SearchFolder {
protected:
    // A file of that size in the folder (of the scratch folder) named.
    std::string ownFile(const std::string& folderName, const std::string& name, std::uintmax_t size) {
        const std::string path = folder(folderName).string() + "/" + name;
        // resize_file works only on a file that exists, so the file is made first and then
        // stretched to its size. The contents are of no interest: the tests compare files with
        // entries by name and size alone.
        writeFile(path, "");
        std::filesystem::resize_file(path, size);
        return path;
    }
    // The folder's path with no slash at its end. The tests append "/sub" or "/shut" to it and
    // compare the result with paths the concordance reports, so the spelling here and in ownFile
    // has to agree.
    std::string own(const std::string& folderName) { return root_ + "/" + folderName; }
};

// Size and count are passed as text, as a catalog holds them, so that a test can also give sizes
// that are no plain number, such as "1,00" or "100 KB". The other fields are fixed because no test
// here looks at them.
Entry entry(const std::string& file, const std::string& bytes, const std::string& count = "1",
            const std::string& title = "A file") {
    return {"Some One", file, bytes, count, "03/04/93", title, "KEY", "About it."};
}

// A set, so that two searches can be compared whatever order they return. The short form carries
// the catalog and the entry's place in it, as in "COMMS.CAT#1 GIFVU.ZIP", so two entries of the
// same file name stay apart.
std::set<std::string> shortlyAll(const search::Results& results) {
    std::set<std::string> out;
    for (const Hit& hit : results.hits) out.insert(searchtest::shortly(hit));
    return out;
}

// Puts the concordance's mark into FileMatch's terms so that the two can be compared directly. The
// switch has no default, which lets a compiler warn when Have gains a value; the return after it
// serves only a value outside the enumerators.
Presence presenceOf(Hit::Have have) {
    switch (have) {
        case Hit::Have::None: return Presence::none;
        case Hit::Have::OtherSize: return Presence::anotherSize;
        case Hit::Have::Same: return Presence::same;
    }
    return Presence::none;
}

// The database's matching and FileMatch's agree on every entry: the mark
// of each hit, the copy it names and the have: terms that find it.
TEST_F(OwnFiles, TheDatabaseMatchesAsFileMatchDoes) {
    struct File {
        const char* folder;
        const char* name;
        std::uintmax_t size;
    };
    // SNAPIT.ZIP is there twice, in different folders, letter cases and sizes (999 and 14880), so
    // the matching has to choose a copy: an entry of 14880 bytes is the same as the second one,
    // and an entry of 14881 finds the name only at another size.
    const File files[] = {
        {"a", "GIFVU32.ZIP", 88412}, {"a", "pcx2gif.zip", 31004}, {"a", "SnapIt.Zip", 999},
        {"b", "SNAPIT.ZIP", 14880},  {"b", "grabwn.zip", 100},    {"b", "NOTES.TXT", 5},
        {"b", "CAF\xC3\x89.ZIP", 10},
    };
    // facts and paths are filled in step, one element for each file. FileMatch answers with an
    // index into facts, and the same index finds the full path that the hit should name.
    std::vector<yourfiles::FileFacts> facts;
    std::vector<std::string> paths;
    for (const File& f : files) {
        paths.push_back(ownFile(f.folder, f.name, f.size));
        facts.push_back({f.name, f.size});
    }
    // Six of these are the same as a file: both spellings of GIFVU32.ZIP, PCX2GIF.ZIP, SNAPIT.ZIP
    // at 14880, GRABWN.ZIP at the plain "100", and the upper-case CAFÉ. The lower-case one differs
    // in a letter beyond ASCII and is another name. GIFVU32 and GIFVU32.ZIP.BAK check that the
    // whole name has to match, not a part of it.
    const std::vector<Entry> entries = {
        entry("GIFVU32.ZIP", "88412"),  entry("PCX2GIF.ZIP", "31004"), entry("gifvu32.zip", "88412"),
        entry("SNAPIT.ZIP", "14880"),   entry("SNAPIT.ZIP", "14881"),  entry("GRABWN.ZIP", "22716"),
        entry("GRABWN.ZIP", "100"),     entry("GRABWN.ZIP", ""),       entry("GRABWN.ZIP", "1,00"),
        entry("GRABWN.ZIP", "100 KB"),  entry("PALEDT.ZIP", "100"),    entry("GIFVU32", "88412"),
        entry("GIFVU32.ZIP.BAK", "88412"), entry("CAF\xC3\x89.ZIP", "10"), entry("caf\xC3\xA9.zip", "10"),
    };
    putCatalog("ONE.CAT", "One", entries);
    Concordance index(cache_);
    // The folders are given before the pass, because update does the walk; setting them alone
    // reads nothing into the tables.
    index.setOwnFolders({own("a"), own("b")});
    index.update(cats_);

    // Terms are joined by "and", so asking for a condition and its opposite has to find nothing.
    const search::Results all = index.find("have:yes -have:yes", Order::Relevance, false, -1);
    EXPECT_TRUE(all.hits.empty());
    std::set<std::string> yes, no, same, notSame;
    // The catalog term stands in for "every entry", as all of them are in this one catalog, and
    // the limit of -1 keeps the list from being cut short. The size check makes sure the loop
    // below misses none.
    const search::Results every = index.find("catalog:one", Order::Relevance, false, -1);
    ASSERT_EQ(every.hits.size(), entries.size());
    for (const Hit& hit : every.hits) {
        SCOPED_TRACE(hit.file + " of " + hit.bytes);
        // Starts as kNoFile, so that an entry without a copy is told from one whose copy is the
        // file at index 0.
        std::size_t copy = FileMatch::kNoFile;
        const Presence expected = FileMatch::presence({hit.file, hit.bytes}, facts, &copy);
        EXPECT_EQ(presenceOf(hit.have), expected);
        EXPECT_EQ(hit.ownPath, copy == FileMatch::kNoFile ? "" : paths[copy]);
        (expected == Presence::none ? no : yes).insert(searchtest::shortly(hit));
        (expected == Presence::same ? same : notSame).insert(searchtest::shortly(hit));
    }
    // Each entry went into one of yes and no, and into one of same and notSame. An entry whose
    // name is there at another size is therefore in both yes and notSame, which is why
    // "-have:same" finds more than "have:no" does.
    EXPECT_EQ(shortlyAll(index.find("have:yes", Order::Relevance, false, -1)), yes);
    EXPECT_EQ(shortlyAll(index.find("have:no", Order::Relevance, false, -1)), no);
    EXPECT_EQ(shortlyAll(index.find("-have:yes", Order::Relevance, false, -1)), no);
    EXPECT_EQ(shortlyAll(index.find("HAVE:Same", Order::Relevance, false, -1)), same);
    EXPECT_EQ(shortlyAll(index.find("-have:same", Order::Relevance, false, -1)), notSame);
    EXPECT_EQ(index.find("have:same", Order::Relevance, false, -1).total, static_cast<long>(same.size()));
    EXPECT_EQ(same.size(), 6u);   // the table's own count: a fault in both sides shows here
}

TEST_F(OwnFiles, ARewalkFollowsTheFoldersAndForgetsThemWhenNoneAreLeft) {
    putCatalog("ONE.CAT", "One", {entry("KEEP.ZIP", "10"), entry("NEW.ZIP", "20"), entry("GONE.ZIP", "30")});
    ownFile("mine", "KEEP.ZIP", 10);
    const std::string gone = ownFile("mine/deep", "GONE.ZIP", 30);
    Concordance index(cache_);
    index.setOwnFolders({own("mine")});
    index.update(cats_);
    auto have = [&](const char* query) { return searchtest::filesOf(index.find(query, Order::File)); };
    EXPECT_EQ(have("have:same"), (std::vector<std::string>{"GONE.ZIP", "KEEP.ZIP"}));

    // One change of each kind between two passes, with the catalog left alone: GONE.ZIP is
    // deleted, NEW.ZIP appears with 21 bytes against the entry's 20, and KEEP.ZIP grows from 10 to
    // 11. No entry is the same any more, two are there at another size and one is missing.
    std::filesystem::remove(gone);
    ownFile("mine", "NEW.ZIP", 21);
    std::filesystem::resize_file(own("mine") + "/KEEP.ZIP", 11);
    index.updateInBackground(cats_);   // the worker walks too
    // The pass runs on another thread, so the checks have to wait for its end or they could read
    // the tables from before the walk.
    index.waitForUpdate();
    EXPECT_EQ(have("have:same"), std::vector<std::string>{});
    EXPECT_EQ(have("have:yes"), (std::vector<std::string>{"KEEP.ZIP", "NEW.ZIP"}));
    EXPECT_EQ(have("have:no"), std::vector<std::string>{"GONE.ZIP"});

    // A new concordance on the same cache knows the files without a walk,
    // and its passes keep them until it is given folders.
    {
        Concordance again(cache_);
        again.update(cats_);
        EXPECT_EQ(searchtest::filesOf(again.find("have:yes", Order::File)),
                  (std::vector<std::string>{"KEEP.ZIP", "NEW.ZIP"}));
    }
    // Giving an empty list is not the same as giving none: the concordance above, which was never
    // given folders, kept the files, while this one drops them at its next pass.
    index.setOwnFolders({});
    index.update(cats_);
    EXPECT_EQ(have("have:yes"), std::vector<std::string>{});
    EXPECT_TRUE(index.ownFiles("").empty());
}

TEST_F(OwnFiles, AnUnreadableFolderIsNamedAndTheRestWalked) {
    putCatalog("ONE.CAT", "One", {entry("A.ZIP", "1"), entry("B.ZIP", "2")});
    ownFile("mine", "A.ZIP", 1);
    ownFile("mine/shut", "B.ZIP", 2);
    // Root reads a folder of no rights all the same: then only the missing one is unreadable.
    const bool rightsHold = geteuid() != 0;
    // With its rights gone the folder can't be listed, though its parent still can. They are given
    // back right after the pass, since the second pass below has to read the folder for the list
    // of unreadable ones to come out empty.
    chmod((own("mine") + "/shut").c_str(), 0);
    Concordance index(cache_);
    index.setOwnFolders({own("mine"), own("missing")});
    index.update(cats_);
    chmod((own("mine") + "/shut").c_str(), 0755);
    const std::vector<std::string> found =
        rightsHold ? std::vector<std::string>{"A.ZIP"} : std::vector<std::string>{"A.ZIP", "B.ZIP"};
    EXPECT_EQ(searchtest::filesOf(index.find("have:yes", Order::File)), found);
    // Sorted because the order in which folders are reported is not part of the test. In the
    // expected list ".../mine/shut" goes in front of ".../missing", as 'n' sorts before 's'.
    std::vector<std::string> unreadable = index.status().unreadableFolders;
    std::sort(unreadable.begin(), unreadable.end());
    std::vector<std::string> expected{own("missing")};
    if (rightsHold) expected.insert(expected.begin(), own("mine") + "/shut");
    EXPECT_EQ(unreadable, expected);
    EXPECT_EQ(searchtest::alertsShown(), 0);

    // Named again once it is there.
    ownFile("missing", "B.ZIP", 2);
    // setOwnFolders is not called again: a folder that was missing stays on the list and is tried
    // anew by each pass.
    index.update(cats_);
    EXPECT_EQ(index.status().unreadableFolders, std::vector<std::string>{});
}

// The files window's rows and --which's answers: a file two catalogs know,
// one no catalog knows, the name filter with letter case ignored.
TEST_F(OwnFiles, EachFileComesWithTheEntriesOfItsName) {
    // Beta is written first and has the newer entry, so that finding Alpha's entry first below
    // shows an ordering by catalog and not by the order of writing.
    putCatalog("B.CAT", "Beta library", {entry("SNAPIT.ZIP", "14880", "5", "Snap it new")});
    putCatalog("A.CAT", "Alpha library", {entry("snapit.zip", "999", "3", "Snap it old"), entry("X.ZIP", "1")});
    const std::string snap = ownFile("mine", "SnapIt.Zip", 999);
    const std::string notes = ownFile("mine/sub", "NOTES.TXT", 5);
    Concordance index(cache_);
    index.setOwnFolders({own("mine")});
    index.update(cats_);

    const std::vector<search::OwnFileEntries> rows = index.ownFiles("");
    // The rows come by file name, not by path: NOTES.TXT lies in mine/sub and would follow
    // mine/SnapIt.Zip if paths were compared. Its folder is the one that directly holds it, not
    // the one given to setOwnFolders.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].file.path, notes);
    EXPECT_EQ(rows[0].file.folder, own("mine") + "/sub");
    EXPECT_EQ(rows[0].file.size, 5);
    EXPECT_TRUE(rows[0].entries.empty());
    EXPECT_EQ(rows[1].file.name, "SnapIt.Zip");
    ASSERT_EQ(rows[1].entries.size(), 2u);
    EXPECT_EQ(rows[1].entries[0].catalogTitle, "Alpha library");   // in catalog order
    EXPECT_EQ(rows[1].entries[0].have, Hit::Have::Same);
    EXPECT_EQ(rows[1].entries[1].title, "Snap it new");
    // The file has 999 bytes and Beta's entry says 14880, so the entry is marked as another size,
    // yet it still names the copy that shares its name.
    EXPECT_EQ(rows[1].entries[1].have, Hit::Have::OtherSize);
    EXPECT_EQ(rows[1].entries[1].ownPath, snap);

    // The filter is a piece of the name found anywhere in it, even across the dot as "t.z" is. A
    // "%" is an ordinary character, so it matches neither file; were it a wildcard it would match
    // both. A limit of 1 keeps just the first row.
    const struct {
        const char* filter;
        long limit;
        std::vector<std::string> names;
    } filters[] = {
        {"SNAP", -1, {"SnapIt.Zip"}}, {"t.z", -1, {"SnapIt.Zip"}}, {"", 1, {"NOTES.TXT"}},
        {"zz", -1, {}},               {"%", -1, {}},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        std::vector<std::string> names;
        for (const auto& row : index.ownFiles(f.filter, f.limit)) names.push_back(row.file.name);
        EXPECT_EQ(names, f.names);
    }

    // A path is cut down to its last part before the lookup, so the folders in front don't have to
    // exist. The name has to be whole: SNAPIT without its extension finds nothing, and neither
    // does NOTES.TXT, which no catalog lists.
    const struct {
        const char* named;
        std::vector<std::string> titles;
    } named[] = {
        {"SNAPIT.ZIP", {"Snap it old", "Snap it new"}},
        {"/somewhere/else/snapit.zip", {"Snap it old", "Snap it new"}},
        {"NOTES.TXT", {}},
        {"SNAPIT", {}},
        {"", {}},
        {"dir/", {}},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.named);
        std::vector<std::string> titles;
        for (const Hit& hit : index.entriesNamed(n.named)) titles.push_back(hit.title);
        EXPECT_EQ(titles, n.titles);
    }
    EXPECT_EQ(index.entriesNamed("snapit.zip").at(0).ownPath, snap);
}

// catalog: picks entries by their catalog's title or file name, and with
// have:no it lists what one library has and the user lacks.
TEST_F(OwnFiles, CatalogTermsPickByTitleOrFileName) {
    putCatalog("GRAPHICS.CAT", "Pictures and Viewers", {entry("GIFVU.ZIP", "10", "50"), entry("PCX.ZIP", "20", "70")});
    putCatalog("COMMS.CAT", "Modem 100% tools", {entry("ZMODEM.ZIP", "30", "90"), entry("GIFVU.ZIP", "10", "60")});
    // Both catalogs list GIFVU.ZIP at 10 bytes, so this one file marks two entries, and "have:no"
    // is left with PCX.ZIP and ZMODEM.ZIP.
    ownFile("mine", "GIFVU.ZIP", 10);
    Concordance index(cache_);
    index.setOwnFolders({own("mine")});
    index.update(cats_);
    // By downloads the greatest count comes first, so ZMODEM.ZIP with 90 precedes PCX.ZIP with 70.
    // The names are written as catalog, place in it and file, which is why COMMS.CAT#1 can precede
    // COMMS.CAT#0 when sorted by file.
    const struct {
        const char* query;
        Order order;
        std::vector<std::string> found;
    } cases[] = {
        {"catalog:graphics", Order::File, {"GRAPHICS.CAT#0 GIFVU.ZIP", "GRAPHICS.CAT#1 PCX.ZIP"}},
        {"catalog:VIEWERS", Order::File, {"GRAPHICS.CAT#0 GIFVU.ZIP", "GRAPHICS.CAT#1 PCX.ZIP"}},
        {"catalog:\"modem 100%\"", Order::File, {"COMMS.CAT#1 GIFVU.ZIP", "COMMS.CAT#0 ZMODEM.ZIP"}},
        {"catalog:100%", Order::File, {"COMMS.CAT#1 GIFVU.ZIP", "COMMS.CAT#0 ZMODEM.ZIP"}},
        {"catalog:10_%", Order::File, {}},   // wildcards are letters here
        {"catalog:.cat -catalog:comms gifvu", Order::File, {"GRAPHICS.CAT#0 GIFVU.ZIP"}},
        {"catalog:cats", Order::File, {}},   // the folder's name is not the catalog's
        {"catalog:graphics have:no", Order::Downloads, {"GRAPHICS.CAT#1 PCX.ZIP"}},
        {"have:no", Order::Downloads, {"COMMS.CAT#0 ZMODEM.ZIP", "GRAPHICS.CAT#1 PCX.ZIP"}},
        {"have:yes", Order::Catalog, {"COMMS.CAT#1 GIFVU.ZIP", "GRAPHICS.CAT#0 GIFVU.ZIP"}},
        {"gifvu have:same", Order::Relevance, {"GRAPHICS.CAT#0 GIFVU.ZIP", "COMMS.CAT#1 GIFVU.ZIP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<std::string> found;
        const search::Results results = index.find(c.query, c.order, false, -1);
        for (const Hit& hit : results.hits) found.push_back(searchtest::shortly(hit));
        // How relevance ranks these two is not tested here, so the hits are put in descending
        // order, the order in which that case lists its expected names.
        if (c.order == Order::Relevance) std::sort(found.begin(), found.end(), std::greater<>());
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(results.total, static_cast<long>(c.found.size()));
        EXPECT_EQ(index.firstResults(c.query, c.order, false, 500).hits.size(), c.found.size());
    }
}

// Of a few catalogs the term reads ranges of ids, of many a lookup: the
// same entries either way, with words or without.
TEST_F(OwnFiles, CatalogTermsOfFewAndOfManyCatalogsFindTheSame) {
    for (int i = 0; i < 20; ++i) {
        // Two digits in each number, so that "lib1" means the ten catalogs 10 to 19 and "lib07"
        // just one; without the zero, "lib1" would take in catalog 1 as well.
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        putCatalog("LIB" + n + ".CAT", "Library " + n,
                   {entry("A" + n + ".ZIP", "1", "1", "modem " + n), entry("B" + n + ".ZIP", "1", "1", "other")});
    }
    Concordance index(cache_);
    index.update(cats_);
    // Each catalog has two entries, one of them with the word modem. So "library 1" gives 10
    // catalogs of 2 entries, 20 in all, and "lib1" without "y 11" but with modem gives 9 catalogs
    // of 1 entry. Two catalog terms must both hold for the same catalog, hence 0 for lib0 with
    // lib1.
    const struct {
        const char* query;
        long found;
    } cases[] = {
        {"catalog:lib", 40},   {"catalog:library modem", 20}, {"catalog:\"library 1\"", 20},
        {"catalog:lib07", 2},  {"catalog:lib07 modem", 1},    {"catalog:lib1 -catalog:\"y 11\" modem", 9},
        {"-catalog:lib0 modem", 10}, {"catalog:lib0 catalog:lib1", 0}, {"catalog:nowhere", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        for (const Order order : {Order::Relevance, Order::Catalog}) {
            const search::Results results = index.find(c.query, order, false, -1);
            EXPECT_EQ(results.total, c.found);
            EXPECT_EQ(static_cast<long>(results.hits.size()), c.found);
        }
    }
}

// A changed catalog's names go to a small table beside the settled one,
// folded into it once they are many: the lookups find the entries as they
// are now, never those of a catalog written again or gone.
TEST_F(OwnFiles, EntriesByNameFollowEveryChangeOfACatalog) {
    // Nine others, so that a pass writing one catalog is a small one.
    for (int i = 0; i < 9; ++i) putCatalog("FILL" + std::to_string(i) + ".CAT", "Fill", {entry("FILL.ZIP", "1")});
    // Enough names in one catalog to have a pass fold the recent table into the settled one, as
    // the third step expects.
    std::vector<Entry> many;
    for (int i = 0; i < 1100; ++i) many.push_back(entry("MANY" + std::to_string(i) + ".ZIP", "1"));
    const auto with = [](std::vector<Entry> entries, const std::vector<Entry>& more) {
        entries.insert(entries.end(), more.begin(), more.end());
        return entries;
    };
    ownFile("mine", "SNAP.ZIP", 7);
    ownFile("mine", "Old.Zip", 3);
    // Update and Remove end in a pass over the whole folder, the latter after deleting the
    // catalog's file; Refresh reads the one catalog again by its path.
    enum class How { Update, Refresh, Remove };
    // The steps share one database and each starts from what the last one left, so their order
    // matters. After the fold in the third step, the fourth must not find "third" or the MANY
    // names again. After the last, the recent table still has rows though the catalog is gone, and
    // the lookups have to pass over them.
    const struct {
        How how;
        std::vector<Entry> entries;
        std::vector<std::string> snaps;   // titles of the SNAP.ZIP entries
        std::size_t olds, manies;
        bool folded;                      // no recent names left
    } steps[] = {
        {How::Update, {entry("SNAP.ZIP", "7", "1", "first"), entry("OLD.ZIP", "3")}, {"first"}, 1, 0, true},
        {How::Update, {entry("SNAP.ZIP", "7", "1", "second"), entry("snap.zip", "8", "1", "also second")},
         {"second", "also second"}, 0, 0, false},
        {How::Update, with({entry("SNAP.ZIP", "7", "1", "third")}, many), {"third"}, 0, 1, true},
        {How::Refresh, {entry("SNAP.ZIP", "7", "1", "fourth"), entry("OLD.ZIP", "3")}, {"fourth"}, 1, 0, false},
        {How::Update, {entry("OLD.ZIP", "3"), entry("old.zip", "4")}, {}, 2, 0, false},
        {How::Remove, {}, {}, 0, 0, false},
    };
    Concordance index(cache_);
    index.setOwnFolders({own("mine")});
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        const std::string path = cats_ + "CHANGES.CAT";
        if (step.how == How::Remove)
            std::filesystem::remove(path);
        else
            putCatalog("CHANGES.CAT", "Changes " + std::to_string(n), step.entries);
        if (step.how == How::Refresh)
            ASSERT_TRUE(index.refreshCatalog(path));
        else
            index.update(cats_);

        std::vector<std::string> snaps;
        for (const Hit& hit : index.entriesNamed("snap.zip")) snaps.push_back(hit.title);
        EXPECT_EQ(snaps, step.snaps);
        EXPECT_EQ(index.entriesNamed("OLD.ZIP").size(), step.olds);
        EXPECT_EQ(index.entriesNamed("many7.zip").size(), step.manies);
        // The nine other catalogs are never rewritten, so their entries have to be found unchanged
        // after each step, folded or not.
        EXPECT_EQ(index.entriesNamed("FILL.ZIP").size(), 9u);
        const auto files = index.ownFiles("");
        ASSERT_EQ(files.size(), 2u);
        // Old.Zip sorts before SNAP.ZIP, so the first row goes with olds and the second with
        // snaps.
        EXPECT_EQ(files[0].entries.size(), step.olds);
        std::vector<std::string> ofFile;
        for (const Hit& hit : files[1].entries) ofFile.push_back(hit.title);
        EXPECT_EQ(ofFile, step.snaps);
        // have:yes asks only for the name, so sizes don't matter: the second step has entries of 7
        // and 8 bytes against a file of 7 and counts both. The FILL and MANY entries have no file
        // and add nothing.
        EXPECT_EQ(static_cast<std::size_t>(index.find("have:yes", Order::File, false, -1).total),
                  step.olds + step.snaps.size());

        // The lookups give the same answers whether the names are folded or not, so the table
        // itself is read, through a connection of its own that can't write.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(searchtest::databaseIn(cache_).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* recent = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM recent_names", -1, &recent, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(recent), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int64(recent, 0) == 0, step.folded);
        sqlite3_finalize(recent);
        sqlite3_close(db);
    }
    EXPECT_EQ(index.status().note, "");
    EXPECT_EQ(searchtest::alertsShown(), 0);
}

// A fault mended: what the files window and --which read while a pass
// writes on the worker.
TEST_F(OwnFiles, LookupsDuringAPassReadOneSnapshot) {
    // The lookups read an entry's id, then its row: a pass committing between
    // the two took the missing row for damage and set the database aside.
    // The stable catalog outweighs the dead rows the changing one leaves,
    // which would have a pass clear everything out and start afresh.
    std::vector<Entry> many, stays;
    for (int i = 0; i < 300; ++i) many.push_back(entry("SAME.ZIP", std::to_string(i)));
    // The first of these is a SAME.ZIP too, in a catalog that doesn't change. The name therefore
    // has an entry in every round, and an empty answer during a pass can only be a fault of the
    // lookup.
    for (int i = 0; i < 3000; ++i) stays.push_back(entry(i ? "OTHER" + std::to_string(i) + ".ZIP" : "SAME.ZIP", "1"));
    putCatalog("STAYS.CAT", "Stays", stays);
    ownFile("mine", "SAME.ZIP", 1);
    Concordance index(cache_);
    index.setOwnFolders({own("mine")});
    index.update(cats_);
    // Rounds alternate between no entries and 300 of the name looked up, so each pass after the
    // first adds or removes rows that the lookups are reading. The loop stops early once the
    // status carries a note, which the check after it then reports.
    for (int round = 0; round < 12 && index.status().note.empty(); ++round) {
        putCatalog("CHANGES.CAT", "Changes " + std::to_string(round), round % 2 ? many : std::vector<Entry>{});
        index.updateInBackground(cats_);
        // Looks up as often as it can while the worker is busy, to meet the moment of its commit;
        // how many times that is depends on the machine.
        while (index.indexing()) {
            ASSERT_FALSE(index.entriesNamed("SAME.ZIP").empty());
            ASSERT_EQ(index.ownFiles("same").size(), 1u);
        }
    }
    EXPECT_EQ(index.status().note, "");
    EXPECT_FALSE(std::filesystem::exists(index.databasePath() + ".bad"));
}

TEST(ParseQuery, OwnFileAndCatalogTerms) {
    using Own = search::Query::Own;
    using Text = search::Query::CatalogText;
    // A minus turns a have: term into its opposite value: "-have:no" is Yes, but "-have:same" is
    // NotSame, which also covers files that are missing. With nothing right after the colon there
    // is no filter and the text stays a search word, so "catalog: x" makes two terms.
    const struct {
        const char* typed;
        std::vector<Own> own;
        std::vector<Text> catalogs;
        std::size_t terms;
    } cases[] = {
        {"have:yes", {Own::Yes}, {}, 0},
        {"Have:NO -have:no", {Own::No, Own::Yes}, {}, 0},
        {"have:same -have:same", {Own::Same, Own::NotSame}, {}, 0},
        {"have:maybe", {}, {}, 0},   // a malformed filter (its error is told in the filter table)
        {"have:", {}, {}, 1},
        {"catalog:graphics", {}, {{"graphics"}}, 0},
        {"CATALOG:\"pc sig\" -catalog:old", {}, {{"pc sig"}, {"old", true}}, 0},
        {"catalog: x", {}, {}, 2},
        {"catalog:\"\"", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const search::Query q = search::parseQuery(c.typed);
        EXPECT_EQ(q.own, c.own);
        EXPECT_EQ(q.catalogs, c.catalogs);
        EXPECT_EQ(q.terms.size(), c.terms);
    }
    // A query of nothing but such filters has no search words, yet it still has to count as one
    // that selects entries.
    EXPECT_FALSE(search::parseQuery("have:no").selectsNothing());
    EXPECT_FALSE(search::parseQuery("catalog:x").selectsNothing());
}

}  // namespace
