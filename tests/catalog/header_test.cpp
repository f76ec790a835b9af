// The catalog header line: which line names a catalog, and the title it gives.
#include <string>

#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "catalog/CatalogHeader.h"

namespace {

TEST(CatalogHeader, OnlyALineBeginningWithCapitalLibIsAHeader) {
    const struct {
        const char* line;
        bool header;
    } cases[] = {
        {"LIB 3  \"Sample Utilities\"\n", true},
        {"LIB", true},
        {"LIBRARY 4\n", true},
        {"lib 3  \"Sample\"\n", false},
        {"Lib 3\n", false},
        {" LIB 3\n", false},
        {"LI", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        EXPECT_EQ(catalogheader::isHeaderLine(c.line), c.header);
    }
    EXPECT_FALSE(catalogheader::isHeaderLine(nullptr));
}

TEST(CatalogHeader, TitleRunsFromTheFirstQuoteToTheLineLessItsLastTwoCharacters) {
    const struct {
        const char* line;
        std::string title;
    } cases[] = {
        {"LIB 3  \"Sample Utilities\"\n", "Sample Utilities"},
        {"LIB 3 \"Say \"hello\" twice\"\n", "Say \"hello\" twice"},
        {"LIB 3 \"Trailing blank\" \n", "Trailing blank\""},
        {"LIB 3 \"ab\n", "a"},   // three characters after the quote: one is left
        {"LIB 3 \"a\n", ""},
        {"LIB 3 \"\"\n", ""},
        {"LIB 3 \"", ""},
        {"LIB 3 \"Cut off", "Cut o"},   // no line end: the rule still takes two away
        {"LIB 3 \"Caf\xe9 \xc3\xa9t\xc3\xa9\"\n", "Caf\xe9 \xc3\xa9t\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        EXPECT_EQ(catalogheader::titleOf(c.line), c.title);
    }
}

// Without a quote the title is what follows "LIB" and the library number.
TEST(CatalogHeader, AHeaderWithoutAQuoteIsNamedByItsTextAfterTheNumber) {
    const struct {
        const char* line;
        std::string title;
    } cases[] = {
        {"LIB 7 Generated Library\n", "Generated Library"},
        {"LIB\t12\t Tabs and  inner  blanks \t\n", "Tabs and  inner  blanks"},
        {"LIB7Glued", "Glued"},
        {"LIB 7 2nd edition\n", "2nd edition"},
        {"LIB 7 \n", ""},
        {"LIB 42", ""},
        {"LIB", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        EXPECT_EQ(catalogheader::titleOf(c.line), c.title);
    }
}

// The title a file is known by, which the list of catalogs and the search share.
class HeaderFile : public catalogtest::CatalogFiles {};

TEST_F(HeaderFile, AFileIsKnownByItsHeadersTitleOrItsName) {
    const struct {
        const char* text;
        std::optional<std::string> title;
    } cases[] = {
        {"LIB 3  \"Tools\"\r\n\r\n", "Tools"},
        {"Quorvane Information Service\r\n\r\nLIB 3  \"Tools\"\r\n\r\n", "Tools"},
        {"LIB 7 Games corner\r\n\r\n", "Games corner"},
        {"LIB 12\r\n\r\n", "NAMED.CAT"},        // nothing names it but the file
        {"LIB 12 \"\r\n\r\n", ""},              // a quote names it, emptily
        {"lib 3 \"Tools\"\r\n\r\n", std::nullopt},
        {"no header line\r\n[70001,11]\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        FileOf<char> file(put("NAMED.CAT", c.text).c_str());
        file.open("r");
        ASSERT_TRUE(file.isopen());
        EXPECT_EQ(catalogheader::readTitle(file, "NAMED.CAT"), c.title);
    }
    EXPECT_TRUE(fixture::AlertRecorder::shown().empty());
}

}  // namespace
