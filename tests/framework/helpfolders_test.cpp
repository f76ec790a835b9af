// Where the help file is looked for: beside the program, then in the share
// folder beside the program's folder (an install to another prefix, a
// package), then in the folder configured at build time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LayerHarness.h"
#include "framework/HelpFolders.h"

namespace {

using namespace layertest;
namespace fs = std::filesystem;

// Checks the search order for the help file in two steps. The first table compares the list that
// layer::helpFolders builds from a program folder and a configured folder, as plain text. The
// second writes real files under a temporary root, hands such a list to the seams and asks WinHelp
// which file opens.
struct FoldersCase {
    const char* what;
    const char* program;
    const char* configured;
    std::vector<std::string> folders;
};

class HelpFoldersOrder : public ::testing::TestWithParam<FoldersCase> {};

TEST_P(HelpFoldersOrder, BesideTheProgramThenItsShareFolderThenTheConfiguredOne) {
    const FoldersCase& c = GetParam();
    EXPECT_EQ(layer::helpFolders(c.program, c.configured), c.folders);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpFoldersOrder,
    ::testing::Values(
        FoldersCase{"installed_to_another_prefix", "/opt/morlevix/bin", "/usr/local/share/morlevix",
                    {"/opt/morlevix/bin", "/opt/morlevix/share/morlevix", "/usr/local/share/morlevix"}},
        FoldersCase{"package_under_usr_built_for_usr_local", "/usr/bin", "/usr/local/share/morlevix",
                    {"/usr/bin", "/usr/share/morlevix", "/usr/local/share/morlevix"}},
        FoldersCase{"installed_where_it_was_configured", "/usr/local/bin", "/usr/local/share/morlevix/",
                    {"/usr/local/bin", "/usr/local/share/morlevix"}},
        FoldersCase{"build_tree", "/home/me/morlevix/build/app", "/usr/local/share/morlevix",
                    {"/home/me/morlevix/build/app", "/home/me/morlevix/build/share/morlevix",
                     "/usr/local/share/morlevix"}},
        FoldersCase{"program_in_the_root", "/", "/usr/share/morlevix",
                    {"/", "/share/morlevix", "/usr/share/morlevix"}},
        FoldersCase{"program_folder_unknown", "", "/usr/share/morlevix", {"/usr/share/morlevix"}}),
    [](const auto& info) { return std::string(info.param.what); });

// Real folders, the file in some of them: the first in the order wins.
struct FoundCase {
    const char* what;
    std::vector<const char*> holders;   // of "bin", "share/morlevix", "configured"
    const char* found;                  // the folder whose file opens; nullptr: none
};

class HelpFileFound : public Layer, public ::testing::WithParamInterface<FoundCase> {
protected:
    void SetUp() override {
        Layer::SetUp();
        // Made for every case, even where no file goes in, because std::ofstream creates no
        // folders.
        for (const char* f : {"prefix/bin", "prefix/share/morlevix", "configured"}) folder(f);
    }
    fs::path holderFolder(const std::string& holder) const {
        return holder == "configured" ? root / "configured" : root / "prefix" / holder;
    }
};

TEST_P(HelpFileFound, TheFirstFolderThatHoldsItWins) {
    const FoundCase& c = GetParam();
    // Each copy carries its holder as title, so the title shown tells which one was opened.
    for (const char* holder : c.holders)
        std::ofstream(holderFolder(holder) / "MORLEVIX.HLP")
            << "<html><head><title>" << holder << "</title></head><body></body></html>";
    seams::setHelpFolders(layer::helpFolders((root / "prefix" / "bin").string(),
                                             (root / "configured").string()));
    Frame* frame = makeFrame();
    const bool opened = WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_INDEX, 0);
    if (c.found == nullptr) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(seams::boxesShown().size(), 1u);
        // Leaves before c.found is used below, where a null pointer would be turned into a string.
        return;
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(seams::helpViewer().page, (holderFolder(c.found) / "MORLEVIX.HLP").string());
    EXPECT_EQ(seams::helpViewer().title, c.found);
    EXPECT_TRUE(seams::boxesShown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpFileFound,
    ::testing::Values(
        FoundCase{"beside_the_program_first", {"bin", "share/morlevix", "configured"}, "bin"},
        FoundCase{"share_before_configured", {"share/morlevix", "configured"}, "share/morlevix"},
        FoundCase{"configured_last", {"configured"}, "configured"},
        FoundCase{"nowhere", {}, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
