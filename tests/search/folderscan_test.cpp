// The folder's catalogs and their stamps as a scan gives them, whichever of
// its threads listed the folder and stamped each share of the names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/FileStamp.h"
#include "search/FolderScan.h"
#include "tests/common/FolderTest.h"

namespace {

using search::FolderListing;
using search::FolderScan;

class FolderScanTest : public fixture::FolderTest {
protected:
    // n catalogs C0000.CAT..., the one of number i holding i + 1 bytes, so
    // that a stamp given to the wrong name shows in its size.
    std::string catalogs(int n) {
        const std::filesystem::path made = folder("cats" + std::to_string(n));
        for (int i = 0; i < n; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "C%04d.CAT", i);
            writeFile(made / name, std::string(static_cast<std::size_t>(i) + 1, 'x'));
        }
        return made.string() + "/";
    }
};

TEST_F(FolderScanTest, EveryNameGetsItsOwnStampHoweverTheSharesFall) {
    // Around one share of names, and enough for several helpers.
    for (const int n : {0, 1, 63, 64, 65, 129, 1203}) {
        SCOPED_TRACE(n);
        const std::string directory = catalogs(n);
        const FolderListing listing = FolderScan(directory).get();
        ASSERT_EQ(listing.names.size(), static_cast<std::size_t>(n));
        ASSERT_EQ(listing.stamps.size(), listing.names.size());
        for (int i = 0; i < n; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "C%04d.CAT", i);
            ASSERT_EQ(listing.names[static_cast<std::size_t>(i)], name);
            const auto& stamp = listing.stamps[static_cast<std::size_t>(i)];
            ASSERT_TRUE(stamp.has_value()) << name;
            EXPECT_EQ(*stamp, *search::stampOf(directory + name)) << name;
            EXPECT_EQ(stamp->size, i + 1) << name;
        }
    }
}

TEST_F(FolderScanTest, AScanGivenUpLeavesTheNextOneWhole) {
    const std::string directory = catalogs(1100);
    for (int round = 0; round < 20; ++round) {
        // Given up at once, replaced while its helpers run, then taken.
        { FolderScan dropped(directory); }
        FolderScan scan(directory);
        scan = FolderScan(directory);
        ASSERT_TRUE(scan.valid());
        const FolderListing listing = scan.get();
        EXPECT_FALSE(scan.valid());
        ASSERT_EQ(listing.names.size(), 1100u);
        for (const auto& stamp : listing.stamps) ASSERT_TRUE(stamp.has_value());
    }
}

TEST_F(FolderScanTest, AMissingFolderListsNothing) {
    const FolderListing listing = FolderScan((root / "none/").string()).get();
    EXPECT_TRUE(listing.names.empty());
    EXPECT_TRUE(listing.stamps.empty());
}

}  // namespace
