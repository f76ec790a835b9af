// Help requests: the viewer, a missing file, answered requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "LayerHarness.h"

namespace {

using namespace layertest;

// Drives WinHelp against a temporary help folder and checks the outcome through the seams: the
// viewer's state, the boxes shown and the requests recorded. SetUp runs the base set-up first,
// then points the help search at that folder alone, so a test decides whether a file is found by
// writing one there or not.
class HelpTest : public Layer {
protected:
    void SetUp() override {
        Layer::SetUp();
        helpFolder = folder("help");
        seams::setHelpFolders({helpFolder.string()});
    }
    std::filesystem::path helpFolder;
};

TEST_F(HelpTest, TheViewerOpensTheHelpFileFoundInAnyLetterCase) {
    // The name on disk is in small letters and the request in capitals, so the match has to ignore
    // case. The caption keeps the name as asked for, the page the name on disk.
    std::ofstream(helpFolder / "morlevix.hlp")
        << "<html><head><title>Viewer help</title></head><body><h1>Contents</h1></body></html>";
    Frame* frame = makeFrame();
    EXPECT_TRUE(WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_INDEX, 0));
    seams::HelpViewerView view = seams::helpViewer();
    EXPECT_TRUE(view.open);
    EXPECT_EQ(view.caption, "Help \xe2\x80\x94 MORLEVIX.HLP");
    EXPECT_EQ(view.page, (helpFolder / "morlevix.hlp").string());
    EXPECT_EQ(view.title, "Viewer help");
    EXPECT_TRUE(seams::boxesShown().empty());

    EXPECT_TRUE(WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_HELPONHELP, 0));
    EXPECT_EQ(seams::helpViewer().page, "help on help");
    // An ASSERT, since reading entry 1 below needs both requests recorded.
    ASSERT_EQ(seams::helpShown().size(), 2u);
    EXPECT_EQ(seams::helpShown()[1].command, HELP_HELPONHELP);
}

TEST_F(HelpTest, AMissingHelpFileIsReportedAndTheProgramGoesOn) {
    Frame* frame = makeFrame();
    EXPECT_FALSE(WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_INDEX, 0));
    ASSERT_EQ(seams::boxesShown().size(), 1u);
    const seams::BoxRecord& box = seams::boxesShown()[0];
    EXPECT_EQ(box.text, "Cannot find the help file MORLEVIX.HLP.");
    EXPECT_EQ(box.caption, "Help");
    EXPECT_EQ(box.style, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(box.owner, frame->HWindow);
    EXPECT_FALSE(seams::helpViewer().open);
    EXPECT_TRUE(IsWindow(frame->HWindow));
}

TEST_F(HelpTest, AnsweredRequestsAreRecordedAndOpenNothing) {
    // The file exists, so the viewer stays closed because the callback returned true, not because
    // nothing was found.
    std::ofstream(helpFolder / "MORLEVIX.HLP") << "<html><body>x</body></html>";
    std::vector<UINT> asked;
    seams::answerHelp([&](const seams::HelpRecord& r) {
        asked.push_back(r.command);
        return true;
    });
    EXPECT_TRUE(WinHelp(0, "MORLEVIX.HLP", HELP_INDEX, 0));
    EXPECT_EQ(asked, (std::vector<UINT>{HELP_INDEX}));
    EXPECT_FALSE(seams::helpViewer().open);
}

}  // namespace
