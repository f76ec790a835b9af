// The bundled samples as `make run` shows them: the folder it opens starts on
// the greeting and the list of catalogs, with no box in the way; the samples
// that show the messages stand in broken/ and still show them.
#include <set>

#include "ShellProbe.h"
#include "catalog/CatalogDirectory.h"
#include "windows/TCatalogWnd.h"
#include "windows/TErrorDialog.h"

namespace {

using probe::Script;

const std::string kSamples = std::string(MORLEVIX_TEST_DIR) + "/../../samples/";

class Samples : public probe::ShellTest {
protected:
    void SetUp() override {
        probe::ShellTest::SetUp();
        seams::answerDialogs([this](TWindowsObject& dialog) {
            auto* error = dynamic_cast<TErrorDialog*>(&dialog);
            dialogs.push_back(error ? std::string(error->caption()) + ": " + error->text()
                                    : seams::shownText(dialog.HWindow));
            return IDOK;
        });
    }

    // Opens every listed catalog in turn, each one's entries built before the next.
    static void openEveryCatalog(TMainFrame& frame) {
        TIdxWindow* index = frame.indexWindow();
        ASSERT_NE(index, nullptr);
        for (int line = 0; line < index->list->GetCount(); ++line) {
            index->list->SetSelIndex(line);
            index->openSelectedCatalog();
            seams::runPending();
            seams::runPending();
        }
    }

    std::vector<std::string> dialogs;   // "caption: text" of each dialog shown
};

TEST_F(Samples, TheFolderMakeRunOpensShowsNoBoxAtStartOrOnOpeningACatalog) {
    useCatalogFolder(kSamples);
    int listed = -1, catalogWindows = -1;
    std::set<std::string> titles;
    Script script;
    script.afterSplash = [&](TMainFrame& frame) {
        listed = frame.indexWindow()->list->GetCount();
        for (int line = 0; line < listed; ++line)
            titles.insert(seams::shownLine(frame.indexWindow()->list->HWindow, line));
        openEveryCatalog(frame);
        catalogWindows = childrenOfClass(frame, "TCatalogWnd");
    };
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_TRUE(dialogs.empty()) << dialogs.front();
    for (const auto& box : seams::boxesShown()) ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_EQ(record.indexLinesAtSetup, int(catalogdir::candidates(kSamples).size()));
    EXPECT_EQ(listed, record.indexLinesAtSetup);
    // Two captures of one library share a title, and so a window.
    EXPECT_EQ(catalogWindows, int(titles.size()));
}

TEST_F(Samples, TheBrokenOnesShowTheirMessages) {
    const std::string broken = kSamples + "broken/";
    useCatalogFolder(broken);
    Script script;
    script.afterSplash = [&](TMainFrame& frame) { openEveryCatalog(frame); };
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_EQ(dialogs, std::vector<std::string>{"Collecting catalogs: " + broken +
                                                "NOHEAD.CAT, does not have a valid layout"});
    EXPECT_EQ(boxesWith("Problems finding first library entry").size(), 1u);
    EXPECT_EQ(record.indexLinesAtSetup, 1);
}

}  // namespace
