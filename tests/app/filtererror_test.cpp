// A malformed filter in --find: exit status 2 and the filter's error on
// stderr, nothing on stdout, whatever else the command line holds; and a
// well-formed filter beside it for contrast.
#include <sstream>

#include "app/CommandLine.h"
#include "tests/app/CommandLineRun.h"
#include "tests/common/CatalogText.h"
#include "tests/common/FolderTest.h"

namespace {

// One catalog with one entry, whose date, 300 downloads and 1024 bytes give the well-formed
// filters something to match.
class FilterErrors : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        cats = folder("cats").string() + "/";
        writeFile(cats + "TOOLS.CAT",
                  fixture::catalogText("Handy Tools",
                                       {{"70002,22", "ZMODEM.ARC", "Zmodem driver", "ZMODEM PROTOCOL",
                                         {"Resumes broken transfers."}, "1024", "300", "15-Jun-94"}},
                                       "Quorvane Information Service"));
    }

    using Run = clitest::Run;
    // Checks handled for each run, so the tests themselves look only at status and output.
    Run run(std::vector<std::string> arguments) {
        Run r = clitest::run(std::move(arguments));
        EXPECT_TRUE(r.handled);
        return r;
    }

    std::string cats;
};

TEST_F(FilterErrors, ExitTwoSayingWhichFilterIsMalformed) {
    const std::string date = " is not a date: write yyyy, yyyy-mm or yyyy-mm-dd\n";
    // A good word beside the bad filter does not save the query. In "before: zmodem" the space
    // ends the filter, so its value is empty and the message names "before:" alone. Sizes take
    // plain digits, so 5k is refused.
    const struct {
        std::vector<std::string> extra;
        std::string query, err;
    } cases[] = {
        {{}, "zmodem count>abc", "morlevix: count>abc needs a whole number of downloads, as in count>100\n"},
        {{"--limit", "5"}, "after:13-13", "morlevix: after:13-13" + date},
        {{"--json", "--sort", "date"}, "before: zmodem", "morlevix: before:" + date},
        {{}, "bytes<5k", "morlevix: bytes<5k needs a whole number of bytes, as in bytes<50000\n"},
        {{}, "zmodem have:maybe", "morlevix: have:maybe is none of have:yes, have:no and have:same\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<std::string> arguments = {"--find", c.query, "--catdir", cats};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const Run r = run(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // The whole of standard error is compared, so a second message would fail the test too.
        EXPECT_EQ(r.err, c.err);
    }
    // Said before the catalogs directory is looked for.
    const Run noDirectory = run({"--find", "count>", "--catdir", cats + "missing"});
    // A missing directory would give status 2 as well; the exact message below is what shows that
    // the filter was checked first.
    EXPECT_EQ(noDirectory.status, 2);
    EXPECT_EQ(noDirectory.err, "morlevix: count> needs a whole number of downloads, as in count>100\n");
    // Well formed, the same filters find.
    const Run fine = run({"--find", "zmodem count>100 after:1994-05 before:1995", "--catdir", cats});
    // The entry passes all three filters: 300 is more than 100, and 15-Jun-94 lies after May 1994
    // and before 1995.
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_NE(fine.out.find("ZMODEM.ARC"), std::string::npos);
}

}  // namespace
