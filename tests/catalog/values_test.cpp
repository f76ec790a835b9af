// The values of an entry's lines read as dates and numbers, for sorting and
// filtering: what each catalog text gives, and what gives nothing.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "catalog/CatalogValues.h"

namespace {

// Feeds catalog texts to the catalogvalue functions and compares the results, nullopt standing for
// a text with no reading. A date becomes year * 10000 + month * 100 + day, so 03-Mar-93 gives
// 19930303 and number order is date order. Of the two-digit years, 70 gives 1970 and 69 gives
// 2069.
TEST(SortableDate, CatalogDateTexts) {
    const struct {
        const char* text;
        // The separator decides the order: 06/15/94 has the month first, 15.06.94 the day, so
        // 13/01/93 has no thirteenth month to name and gives nothing.
        std::optional<long> key;
    } cases[] = {
        {"03-Mar-93", 19930303}, {" 24-Jun-93\n", 19930624}, {"1-jan-00", 20000101}, {"31-Dec-69", 20691231},
        {"01-Jan-70", 19700101}, {"15-Jun-1994", 19940615}, {"06/15/94", 19940615}, {"1994-06-15", 19940615},
        {"15.06.94", 19940615}, {"N/A", std::nullopt}, {"", std::nullopt}, {"32-Jan-93", std::nullopt},
        {"03-Foo-93", std::nullopt}, {"13/01/93", std::nullopt}, {"03-Mar-993", std::nullopt},
        {"03-Mar-93-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(catalogvalue::sortableDate(c.text), c.key) << c.text;
}

TEST(CatalogNumber, CountAndSizeTexts) {
    const struct {
        const char* text;
        // Commas and points only group digits, so "1.024" is 1024, not a fraction. One must stand
        // between digits: leading, trailing or doubled, it voids the text.
        std::optional<long long> value;
    } cases[] = {
        {"24576", 24576},
        {"  300\r\n", 300},
        {"1,234,567", 1234567},
        {"1.024", 1024},
        {"0", 0},
        {"999999999999999999", 999999999999999999LL},
        {"1000000000000000000", std::nullopt},   // 19 digits would overflow soon after
        {",123", std::nullopt},
        {"123,", std::nullopt},
        {"1,,2", std::nullopt},
        {"12 34", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {" \t", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(catalogvalue::number(c.text), c.value) << c.text;
}

TEST(CatalogDigits, ARunOfDigitsUpToItsWidth) {
    const struct {
        const char* text;
        // The most digits accepted: "12345" at width 4 gives nothing rather than 1234. Blanks and
        // signs are refused too.
        std::size_t width;
        std::optional<long long> value;
    } cases[] = {
        {"1993", 4, 1993}, {"07", 2, 7}, {"12345", 4, std::nullopt}, {"", 4, std::nullopt},
        {"1a", 2, std::nullopt}, {" 1", 2, std::nullopt}, {"+1", 2, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(catalogvalue::digits(c.text, c.width), c.value) << c.text;
}

TEST(CatalogBlanks, TrimmedOfSpacesTabsAndLineEndsOnly) {
    EXPECT_EQ(catalogvalue::trimmed(" \t GIF viewer\r\n"), "GIF viewer");
    // Form feed and vertical tab count as white space for isspace, so trimming by that function
    // would fail here.
    EXPECT_EQ(catalogvalue::trimmed("\fpage\v"), "\fpage\v");   // no blank of a catalog's lines
    EXPECT_EQ(catalogvalue::trimmed(" \r\n\t"), "");
}

}  // namespace
