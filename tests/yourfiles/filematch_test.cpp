#include "yourfiles/FileMatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace yourfiles;

// The user's files: names in both cases, two of one name in two folders.
const std::vector<FileFacts> kFiles = {
    {"GIFVU32.ZIP", 88412},   // 0
    {"pcx2gif.zip", 31004},   // 1
    {"SnapIt.Zip", 999},      // 2: another version
    {"SNAPIT.ZIP", 14880},    // 3: the catalog's, in another folder
    {"grabwn.zip", 100},      // 4
    {"NOTES.TXT", 5},         // 5: no catalog knows it
    {"CAF\xC3\x89.ZIP", 10},  // 6: a capital beyond ASCII
};

TEST(FileMatch, AnEntryIsInYourFilesByNameAndTheSameBySize) {
    constexpr std::size_t none = FileMatch::kNoFile;
    struct Case {
        const char* name;
        const char* bytes;
        Presence presence;
        std::size_t copy;
    };
    const Case cases[] = {
        {"GIFVU32.ZIP", "  88412", Presence::same, 0},          // the catalog's blanks
        {"PCX2GIF.ZIP", "31004", Presence::same, 1},
        {"gifvu32.zip", "88412", Presence::same, 0},
        {"SNAPIT.ZIP", "14880", Presence::same, 3},             // a same one before another size
        {"SNAPIT.ZIP", "14881", Presence::anotherSize, 2},
        {"GRABWN.ZIP", "22716", Presence::anotherSize, 4},
        {"GRABWN.ZIP", " 100\t", Presence::same, 4},
        {"GRABWN.ZIP", "", Presence::anotherSize, 4},           // no size is no size of its
        {"GRABWN.ZIP", "100 KB", Presence::anotherSize, 4},
        {"GRABWN.ZIP", "1,00", Presence::anotherSize, 4},
        {"NOTES.TXT", "18446744073709551621", Presence::anotherSize, 5},   // 5 past the largest
        {"PALEDT.ZIP", "100", Presence::none, none},
        {"GIFVU32", "88412", Presence::none, none},
        {"GIFVU32.ZIP.BAK", "88412", Presence::none, none},
        {"CAF\xC3\x89.ZIP", "10", Presence::same, 6},
        {"caf\xC3\xA9.zip", "10", Presence::none, none},        // only ASCII letters fold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + c.bytes);
        std::size_t copy = 12345;
        EXPECT_EQ(FileMatch::presence({c.name, c.bytes}, kFiles, &copy), c.presence);
        EXPECT_EQ(copy, c.copy);
    }
    EXPECT_EQ(FileMatch::presence({"GIFVU32.ZIP", "88412"}, {}), Presence::none);
}

TEST(FileMatch, EachFileIsDescribedByEveryEntryOfItsName) {
    const std::vector<EntryFacts> entries = {
        {"GIFVU32.ZIP", " 88412"},   // 0, one catalog
        {"PCX2GIF.ZIP", "31004"},    // 1
        {"gifvu32.zip", "90000"},    // 2, another catalog: another version
        {"SNAPIT.ZIP", "14880"},     // 3
    };
    const std::vector<std::vector<Mention>> expected = {
        {{0, Presence::same}, {2, Presence::anotherSize}},
        {{1, Presence::same}},
        {{3, Presence::anotherSize}},
        {{3, Presence::same}},
        {},
        {},
        {},
    };
    EXPECT_EQ(FileMatch::describe(kFiles, entries), expected);
    EXPECT_EQ(FileMatch::describe(kFiles, {}), std::vector<std::vector<Mention>>(kFiles.size()));
}

}  // namespace
