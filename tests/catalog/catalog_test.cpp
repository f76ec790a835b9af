// The catalog object: opening builds the entries, closing discards them with
// their detail windows, and the same file can be opened again.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "bench/CatalogGenerator.h"
#include "support/WindowLink.h"

namespace {

using catalogtest::Alert;
using catalogtest::alertsShown;
using catalogtest::entriesOf;
using catalogtest::Fields;
using catalogtest::kNoFirstEntry;

const std::string kTwoEntries =
    "Captured listing\r\nLIB 2  \"Two\"\r\n\r\n"
    "[1,1]\r\nA.ZIP/Binary  Bytes: 10, Count: 1, 01-Jan-90\r\nTitle: First\r\nKeywords: A\r\nDa\r\n\r\n"
    "[2,2]\r\nB.ZIP/Binary  Bytes: 20, Count: 2, 02-Jan-90\r\nTitle: Second\r\nKeywords: B\r\nDb\r\n\x1a";

int openDescriptors() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

// Each destroyed detail window, with the number of entries the catalog still
// held at that moment.
struct Destroyed {
    HWND window;
    long entriesLeft;
    bool operator==(const Destroyed&) const = default;
};

TCatalog* watched = nullptr;
std::vector<Destroyed> destroyed;

void recordDestroy(HWND window) {
    destroyed.push_back({window, watched ? watched->entries().count() : -1});
}

class Catalog : public catalogtest::CatalogFiles {
protected:
    void SetUp() override {
        CatalogFiles::SetUp();
        destroyed.clear();
        watched = nullptr;
        windowlink::setDestroyer(recordDestroy);
    }
    void TearDown() override {
        windowlink::setDestroyer(nullptr);
        watched = nullptr;
        CatalogFiles::TearDown();
    }
};

TEST_F(Catalog, CloseOfANeverOpenedCatalogChangesNothing) {
    TCatalog catalog("Never", (dir_ + "/NEVER.CAT").c_str());
    catalog.close();
    EXPECT_FALSE(catalog.isOpen());
    EXPECT_EQ(catalog.window(), 0u);
    EXPECT_EQ(catalog.entries().count(), 0);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_TRUE(alertsShown().empty());
}

TEST_F(Catalog, OpenCloseAndReopenBuildTheSameEntriesAfresh) {
    const std::string path = put("TWO.CAT", kTwoEntries);
    TCatalog catalog("Two", path.c_str());
    const int descriptors = openDescriptors();

    ASSERT_TRUE(catalog.open(11, nullptr));
    EXPECT_TRUE(catalog.isOpen());
    EXPECT_EQ(catalog.window(), 11u);
    const std::vector<Fields> first = entriesOf(catalog);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].owner, "[2,2]");

    catalog.close();
    EXPECT_FALSE(catalog.isOpen());
    EXPECT_EQ(catalog.window(), 0u);
    EXPECT_EQ(catalog.entries().count(), 0);
    EXPECT_EQ(openDescriptors(), descriptors) << "close() left the file open";

    ASSERT_TRUE(catalog.open(12, nullptr));
    EXPECT_EQ(catalog.window(), 12u);
    EXPECT_EQ(entriesOf(catalog), first);
    catalog.close();
    EXPECT_TRUE(alertsShown().empty());
}

TEST_F(Catalog, AMissingFileFailsQuietlyAndKeepsTheWindowUntilClose) {
    TCatalog catalog("Gone", (dir_ + "/GONE.CAT").c_str());
    EXPECT_FALSE(catalog.open(21, nullptr));
    EXPECT_FALSE(catalog.isOpen());
    EXPECT_EQ(catalog.window(), 21u);
    EXPECT_TRUE(alertsShown().empty()) << "the catalog window reports it, not the catalog";
    catalog.close();
    EXPECT_EQ(catalog.window(), 0u);

    // The file turns up again: the next open reads it.
    put("GONE.CAT", kTwoEntries);
    EXPECT_TRUE(catalog.open(22, nullptr));
    EXPECT_EQ(catalog.entries().count(), 2);
}

TEST_F(Catalog, AFileWithoutEntriesFailsAfterTheMessageAndCloseClosesIt) {
    const std::string path = put("EMPTY.CAT", "Captured listing\nLIB 1  \"Empty\"\n\n");
    TCatalog catalog("Empty", path.c_str());
    const int descriptors = openDescriptors();
    EXPECT_FALSE(catalog.open(31, nullptr));
    EXPECT_EQ(alertsShown(), std::vector<Alert>{kNoFirstEntry});
    EXPECT_TRUE(catalog.isOpen());
    EXPECT_EQ(openDescriptors(), descriptors + 1);
    catalog.close();
    EXPECT_FALSE(catalog.isOpen());
    EXPECT_EQ(openDescriptors(), descriptors);
}

// Detail windows go before their entries do, in list order; entries without
// one destroy nothing.
TEST_F(Catalog, CloseDestroysTheOpenDetailWindowsOfItsEntries) {
    const std::string path = put("THREE.CAT", kTwoEntries.substr(0, kTwoEntries.size() - 1) +
                                                  "[3,3]\r\nC.ZIP/x Bytes: 3, Count: 3, 3\r\nKeywords: C\r\n");
    TCatalog catalog("Three", path.c_str());
    watched = &catalog;
    ASSERT_TRUE(catalog.open(41, nullptr));
    OwnList<CatalogEntry>& list = catalog.entries();
    ASSERT_EQ(list.count(), 3);
    list.tofirst();
    list.item()->setDetailWindow(501);   // [3,3]
    list.toright();
    list.toright();
    list.item()->setDetailWindow(503);   // [1,1]

    catalog.close();
    EXPECT_EQ(destroyed, (std::vector<Destroyed>{{501, 3}, {503, 1}}));
    EXPECT_EQ(catalog.entries().count(), 0);

    // Reopened, the new entries have no windows, and closing destroys none.
    destroyed.clear();
    ASSERT_TRUE(catalog.open(42, nullptr));
    catalog.close();
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(Catalog, DestroyingAnOpenCatalogClosesItFirst) {
    const std::string path = put("TWO.CAT", kTwoEntries);
    {
        TCatalog catalog("Two", path.c_str());
        ASSERT_TRUE(catalog.open(51, nullptr));
        catalog.entries().tofirst();
        catalog.entries().item()->setDetailWindow(601);
    }
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].window, 601u);
}

// Titles and paths are held whole, however long.
TEST_F(Catalog, LongTitlesAndPathsAreKeptWhole) {
    std::string folder = dir_;
    for (int i = 0; i < 6; ++i) folder += "/" + std::string(60, char('a' + i));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/TWO.CAT";
    {
        std::ofstream out(path, std::ios::binary);
        out << kTwoEntries;
    }
    const std::string title(400, 'T');
    TCatalog catalog(title.c_str(), path.c_str());
    EXPECT_EQ(std::string(catalog.title()), title);
    EXPECT_EQ(std::string(catalog.fileName()), path);
    ASSERT_GT(path.size(), 255u);
    EXPECT_TRUE(catalog.open(61, nullptr));
    EXPECT_EQ(catalog.entries().count(), 2);
}

// A large generated catalog of the realistic layout: indented key words,
// versions in brackets, paragraph breaks and now and then a long line.
TEST_F(Catalog, AGeneratedCatalogBuildsEveryEntryAsWritten) {
    std::vector<CatalogGenerator::Entry> written;
    const std::string path = put("GEN.CAT", CatalogGenerator::text(2000, 7, &written));
    TCatalog catalog(CatalogGenerator::kTitle, path.c_str());
    ASSERT_TRUE(catalog.open(71, nullptr));
    const std::vector<Fields> built = entriesOf(catalog);
    ASSERT_EQ(built.size(), written.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        const CatalogGenerator::Entry& w = written[written.size() - 1 - i];
        const Fields expected{w.owner,        w.filename, w.totalBytes, w.downloadCount,
                              w.dateUploaded, w.title,    w.keywords,   w.description};
        ASSERT_EQ(built[i], expected) << "entry " << i << " of the list";
    }
}

// Entries whose descriptions run to the longest a Str holds and beyond, with
// CRs of their own now and then: the reader's buffer is filled and the
// catalog's storage moves a half-collected description to fresh room many
// times over, and every entry must still read back whole.
TEST_F(Catalog, LongDescriptionsReadBackWholeAcrossTheCatalogsStorage) {
    std::string file = "Captured listing\r\nLIB 9  \"Long\"\r\n\r\n";
    std::vector<Fields> expected;
    for (int e = 0; e < 150; ++e) {
        const std::string name = "F" + std::to_string(e) + ".ZIP";
        const char* end = e % 2 ? "\r\n" : "\n";
        file += "[" + std::to_string(e) + ",1]" + end + name + "/Binary  Bytes: " + std::to_string(e) +
                ", Count: 1, 01-Jan-90" + end + "Title: Entry " + std::to_string(e) + end +
                "Keywords: LONG" + end;
        std::string description;
        const int lines = 20 + e * 3;   // about 4 KB to 48 KB
        for (int l = 0; l < lines; ++l) {
            const std::string line = std::string(static_cast<std::size_t>(100 + (e * 7 + l) % 250),
                                                 static_cast<char>('a' + (e + l) % 26)) + "\n";
            std::string written = line.substr(0, line.size() - 1);
            // Now and then CRs of its own, which the reader drops.
            if ((e + l) % 4 == 1) written.insert(static_cast<std::size_t>(l % 90), e % 3 ? "\r" : "\r\r");
            if (l == 5) written.insert(0, std::string(static_cast<std::size_t>(300 + e * 37), '\r'));
            file += written + end;
            if (l % 9 == 4) file += end;   // an empty line, dropped
            description += line;
        }
        description.resize(std::min<std::size_t>(description.size(), 32766));
        expected.insert(expected.begin(), Fields{"[" + std::to_string(e) + ",1]", name, " " + std::to_string(e),
                                                 " 1", " 01-Jan-90\n", " Entry " + std::to_string(e) + "\n",
                                                 " LONG\n", description});
    }
    const std::string path = put("LONG.CAT", file);
    TCatalog catalog("Long", path.c_str());
    ASSERT_TRUE(catalog.open(72, nullptr));
    const std::vector<Fields> built = entriesOf(catalog);
    ASSERT_EQ(built.size(), expected.size());
    for (std::size_t i = 0; i < built.size(); ++i) ASSERT_EQ(built[i], expected[i]) << "entry " << i;
    catalog.close();
    EXPECT_EQ(catalog.entries().count(), 0);
}

}  // namespace
