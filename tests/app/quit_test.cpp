// Exit Program while the concordance is still at work, its worker indexing
// the catalogs, a thread counting every match or one searching the Find
// window's results beside the pass: the frame's teardown stops
// that work before the concordance goes, and what it stored stays whole for
// the next start, with the settings as they were.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ShellProbe.h"
#include "framework/testing/ControlSeams.h"
#include "framework/testing/MenuSeams.h"
#include "search/Concordance.h"
#include "search/TurnLock.h"
#include "tests/common/CatalogText.h"
#include "windows/TFindWnd.h"

namespace {

namespace fs = std::filesystem;

// Enough entries matching "disk" that the Find window counts them apart from
// its first results, and enough catalogs that the pass takes a while.
constexpr int kCatalogs = 300;
constexpr int kEntriesEach = 11;

std::string diskCatalog(int number) {
    std::vector<fixture::EntryText> entries;
    for (int e = 0; e < kEntriesEach; ++e) {
        const std::string n = std::to_string(number) + "-" + std::to_string(e);
        entries.push_back({"7000" + std::to_string(e) + ",1", "D" + n + ".ZIP", "Disk tool " + n, "DISK",
                           {"Mends disk number " + n + "."}});
    }
    return fixture::catalogText("Disk library " + std::to_string(number), entries);
}

struct QuitCase {
    const char* name;
    bool indexed;   // the concordance is up to date before the Find window's query
    // A catalog changed since, and another viewer's pass holds the folder:
    // the start's pass waits for it, and the Find window's query is searched
    // apart from the window meanwhile.
    bool searching = false;
};
void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }

class QuitWhileAtWork : public probe::ShellTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitWhileAtWork, StopsItAndLeavesEveryCatalogInTheConcordanceWhole) {
    const fs::path folder = catalogsFolder();
    for (int i = 0; i < kCatalogs; ++i) writeFile(folder / ("D" + std::to_string(i) + ".CAT"), diskCatalog(i));
    const std::string directory = folder.string() + "/";
    const std::string settings = readSettings();

    std::optional<search::TurnLock> other;
    if (GetParam().indexed) {
        // A start before this one left the concordance up to date.
        search::Concordance earlier({}, directory);
        earlier.update(directory);
        if (GetParam().searching) {
            other.emplace(earlier.databasePath() + ".lock");
            ASSERT_TRUE(other->tryTake(search::TurnLock::Turn::Pass));
            writeFile(folder / "D0.CAT", diskCatalog(kCatalogs));
        }
    }

    probe::Script script;
    bool closed = false;
    script.afterSplash = [&](TMainFrame& frame) {
        ASSERT_TRUE(seams::chooseMenuItem(frame.HWindow, CM_FINDALL));
        seams::runPending();
        TFindWnd* find = frame.findWindow();
        ASSERT_NE(find, nullptr);
        if (GetParam().searching) {
            ASSERT_TRUE(frame.concordance()->indexing());
            seams::typeText(find->query->HWindow, "disk");
            ASSERT_NE(find->resultsAwaited(), 0u);
        } else if (GetParam().indexed) {
            frame.concordance()->waitForUpdate();
            // More matches than the first results: their count runs on a thread.
            seams::typeText(find->query->HWindow, "disk");
            ASSERT_NE(find->countAwaited(), 0u);
        }
        const HWND frameWindow = frame.HWindow, findWindow = find->HWindow;
        ASSERT_TRUE(seams::chooseMenuItem(frameWindow, CM_EXIT));
        seams::runPending();
        closed = !IsWindow(frameWindow) && !IsWindow(findWindow);
    };
    EXPECT_EQ(runProgram(script), 0);
    other.reset();
    EXPECT_TRUE(closed);
    EXPECT_EQ(readSettings(), settings);
    // Every connection was closed: a database left open keeps its log and
    // its shared memory beside it, and a worker left running writes on.
    for (const auto& file : fs::recursive_directory_iterator(cache)) {
        const std::string name = file.path().filename().string();
        EXPECT_EQ(name.find("-wal"), std::string::npos) << name;
        EXPECT_EQ(name.find("-shm"), std::string::npos) << name;
    }

    // No catalog is there in part, and nothing was set aside as damaged.
    search::Concordance next({}, directory);
    EXPECT_EQ(next.status().note, "");
    EXPECT_EQ(next.entries(), next.catalogs() * kEntriesEach);
    EXPECT_EQ(next.find("disk", search::Order::Relevance, false, -1).total, next.catalogs() * kEntriesEach);
    if (GetParam().indexed) {
        EXPECT_EQ(next.catalogs(), kCatalogs);
    }
    // And the next pass completes it.
    next.update(directory);
    EXPECT_EQ(next.catalogs(), kCatalogs);
    EXPECT_EQ(next.find("disk", search::Order::Relevance, false, -1).total, long(kCatalogs) * kEntriesEach);
}

INSTANTIATE_TEST_SUITE_P(Table, QuitWhileAtWork,
                         ::testing::Values(QuitCase{"WhileIndexing", false}, QuitCase{"WhileCounting", true},
                                           QuitCase{"WhileSearchingBesideAPass", true, true}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

}  // namespace
