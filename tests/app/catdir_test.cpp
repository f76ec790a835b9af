/*
 * Sends command 8008 to a running program, answers its input dialog from a script, and checks the
 * stored CatDir value, the boxes shown and the index window's list. runCommand carries the shared
 * path: it scripts the dialogs, starts the program, sends the command once the splash has gone,
 * serves the queued work and returns the text each dialog opened with. The table runs one row per
 * case; the separate tests below it need extra set-up or a look at the frame while it still
 * exists.
 */
#include "ShellProbe.h"
#include "app/CatalogsDirectoryCommand.h"
#include "support/PrivateProfile.h"

namespace {

using probe::Script;

constexpr int kEdit = 4090;
constexpr int kPrompt = 4091;

// One run of the input dialog: what the user types over the shown text
// (nullptr: leaves it as shown) and the button that ends it.
struct Step {
    // An empty string counts as typed and clears the field; only nullptr leaves it alone.
    const char* typed;
    int answer;
};

struct Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    const char* settings;             // nullptr: no settings file
    std::vector<Step> steps;
    // The whole vector is compared, so it also fixes how many dialogs open.
    std::vector<std::string> shown;   // the edit field as each dialog opened
    int refusals;                     // "Invalid path given." boxes
    // "$HOME" in it stands for the test's home folder, whose path is known only at run time.
    const char* stored;               // nullptr: the file is left as it was
};

class CatalogsDirectory : public probe::ShellTest {
protected:
    // Runs the command inside a started program; returns the dialogs' texts.
    std::vector<std::string> runCommand(const std::vector<Step>& steps,
                                        std::function<void(TMainFrame&)> after = {},
                                        std::function<void()> before = {},
                                        bool withoutIndex = false) {
        std::vector<std::string> shown;
        std::size_t next = 0;
        seams::answerDialogs([&](TWindowsObject& dialog) {
            // Leaves room for the folder of more than 300 bytes that one test expects to see
            // whole.
            char text[512] = {};
            GetDlgItemText(dialog.HWindow, kEdit, text, sizeof text);
            shown.push_back(text);
            char caption[128] = {}, prompt[128] = {};
            GetWindowText(dialog.HWindow, caption, sizeof caption);
            GetDlgItemText(dialog.HWindow, kPrompt, prompt, sizeof prompt);
            EXPECT_STREQ(caption, "Catalogs directory");
            EXPECT_STREQ(prompt, "Enter the directory for the catalogs");
            // The surplus dialog is already in shown, so a test that compares the texts still
            // fails.
            if (next >= steps.size()) return IDCANCEL;   // never loop for ever
            const Step& step = steps[next++];
            if (step.typed != nullptr) SetDlgItemText(dialog.HWindow, kEdit, step.typed);
            return step.answer;
        });
        Script script;
        script.failIndex = withoutIndex;
        script.afterSplash = [&](TMainFrame& frame) {
            // Drops the boxes of the start-up, so that later checks see only those from the
            // command onwards.
            seams::clearBoxesShown();
            // Runs after the start-up scan, so a catalog made here can enter the list only through
            // a rescan.
            if (before) before();
            command(frame, 8008);
            seams::runPending();   // the rescan
            // The frame must be examined here: the program is told to quit as soon as this
            // callback returns.
            if (after) after(frame);
        };
        EXPECT_EQ(runProgram(script), 0);
        // The installed handler refers to this function's locals and must not outlive them.
        seams::answerDialogs({});
        return shown;
    }
};

// Adds the row parameter in a class of its own, so the TEST_F tests can share runCommand without
// one.
class CatalogsDirectoryTable : public CatalogsDirectory,
                               public ::testing::WithParamInterface<Case> {};

TEST_P(CatalogsDirectoryTable, StoresOnlyAbsoluteFoldersWithTheSeparator) {
    const Case& c = GetParam();
    if (c.settings != nullptr) writeSettings(c.settings);
    const std::string before = readSettings();

    const auto shown = runCommand(c.steps);

    EXPECT_EQ(shown, c.shown);
    const auto refusals = boxesWith("Invalid path given.");
    EXPECT_EQ(static_cast<int>(refusals.size()), c.refusals);
    for (const auto& box : refusals) {
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.style, MB_ICONEXCLAMATION | MB_OK);
        EXPECT_EQ(box.owner, record.frame);
    }
    if (c.stored == nullptr) {
        // Existence is checked apart from the content, so creating even an empty file on Cancel
        // fails the row.
        EXPECT_EQ(settingsExist(), c.settings != nullptr);
        EXPECT_EQ(readSettings(), before);
    } else {
        std::string stored = c.stored;
        const auto at = stored.find("$HOME");
        // 5 is the length of "$HOME": "$HOME/cats/" becomes the home path followed by "/cats/".
        if (at != std::string::npos) stored.replace(at, 5, home.string());
        char value[300] = {};
        profile::getString("General", "CatDir", "", value, sizeof value, "morlevix.ini");
        EXPECT_EQ(std::string(value), stored);
    }
}

// A refused text comes back with its separator: "cats" reopens as "cats/", and a second OK adds no
// further slash. By the same step the empty text reopens as "/", which is absolute and is then
// accepted unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogsDirectoryTable,
    ::testing::Values(
        Case{"no_file_opens_empty_cancel_writes_nothing", nullptr, {{nullptr, IDCANCEL}}, {""}, 0,
             nullptr},
        Case{"shows_the_stored_value", "[General]\nCatDir=/old/cats/\n", {{nullptr, IDCANCEL}},
             {"/old/cats/"}, 0, nullptr},
        Case{"separator_added", nullptr, {{"/data/cats", IDOK}}, {""}, 0, "/data/cats/"},
        Case{"separator_kept", nullptr, {{"/data/cats/", IDOK}}, {""}, 0, "/data/cats/"},
        Case{"root", nullptr, {{"/", IDOK}}, {""}, 0, "/"},
        Case{"home_alone", nullptr, {{"~", IDOK}}, {""}, 0, "$HOME/"},
        Case{"home_relative", nullptr, {{"~/cats", IDOK}}, {""}, 0, "$HOME/cats/"},
        Case{"other_users_home_refused", nullptr, {{"~someone/cats", IDOK}, {nullptr, IDCANCEL}},
             {"", "~someone/cats/"}, 1, nullptr},
        Case{"relative_refused_twice_then_cancel", "[General]\nCatDir=/old/\n",
             {{"cats", IDOK}, {nullptr, IDOK}, {nullptr, IDCANCEL}},
             {"/old/", "cats/", "cats/"}, 2, nullptr},
        Case{"relative_then_corrected", nullptr, {{"cats", IDOK}, {"/srv/cats", IDOK}},
             {"", "cats/"}, 1, "/srv/cats/"},
        Case{"empty_refused_then_root_accepted", nullptr, {{"", IDOK}, {nullptr, IDOK}}, {"", "/"},
             1, "/"},
        Case{"cancel_at_first_keeps_the_old_value", "[General]\nCatDir=/old/\n",
             {{"/new", IDCANCEL}}, {"/old/"}, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

// The file holds a second CatDir under [Other], and the wanted section and key are in lower case,
// so the write has to match the section and ignore letter case.
TEST_F(CatalogsDirectory, KeepsEverythingElseInTheFile) {
    writeSettings("; kept\n[Other]\nCatDir=/not/this/\n\n[general]\ncatdir=/old/\nExtra=x\n");
    runCommand({{"/new", IDOK}});
    const std::string after = readSettings();
    std::size_t at = 0;
    for (const char* line : {"; kept\n", "[Other]\n", "CatDir=/not/this/\n", "\n[general]\n",
                             "Extra=x\n"}) {
        const std::size_t found = after.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << after;
        // Each search starts from the last match, so the lines must also keep their order.
        at = found;
    }
    // Shows that the old line was replaced, not joined by a second one.
    EXPECT_EQ(after.find("/old/"), std::string::npos) << after;
    char value[300] = {};
    profile::getString("General", "CatDir", "", value, sizeof value, "morlevix.ini");
    EXPECT_STREQ(value, "/new/");
}

TEST_F(CatalogsDirectory, TheIndexWindowListsTheNewFolderAtOnce) {
    useCatalogFolder(catalogFolder("before"));
    const std::string next = catalogFolder("after");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(std::filesystem::path(next) / "MORE.CAT", std::ios::binary)
        << "LIB 4  \"More Things\"\n";
    std::vector<int> lines;
    // A Step keeps only the pointer, so the string must live until the run is over.
    runCommand({{next.c_str(), IDOK}}, [&](TMainFrame& frame) {
        lines.push_back(frame.indexWindow()->list->GetCount());
    });
    // The first folder holds one catalog and the second two, so the count alone tells which was
    // listed.
    EXPECT_EQ(record.indexLinesAtSetup, 1);
    EXPECT_EQ(lines, std::vector<int>{2});
}

TEST_F(CatalogsDirectory, AStoredFolderLongerThan255BytesIsReadWhole) {
    // Cut to its first 254 bytes it would name a folder that does not exist.
    const std::string folder = catalogFolder(std::string(150, 'l') + "/" + std::string(150, 'm'));
    // Two nested names of 150 letters pass 255 bytes together, while each stays within the usual
    // limit for one file name.
    ASSERT_GT(folder.size(), 255u);
    useCatalogFolder(folder);
    const auto shown = runCommand({{nullptr, IDCANCEL}});
    EXPECT_EQ(record.indexLinesAtSetup, 1);
    EXPECT_EQ(shown, std::vector<std::string>{folder});
    EXPECT_TRUE(seams::boxesShown().empty());
}

TEST_F(CatalogsDirectory, CancelAfterARefusalLeavesTheListAlone) {
    const std::string folder = catalogFolder();
    useCatalogFolder(folder);
    std::vector<int> lines;
    runCommand(
        {{"relative", IDOK}, {nullptr, IDCANCEL}},
        [&](TMainFrame& frame) { lines.push_back(frame.indexWindow()->list->GetCount()); },
        // A rescan would list this one too.
        [&] { std::ofstream(std::filesystem::path(folder) / "NEW.CAT") << "LIB 1  \"New\"\n"; });
    EXPECT_EQ(lines, std::vector<int>{1});
}

TEST_F(CatalogsDirectory, LongestTypedValueGetsItsSeparatorAndFits) {
    // 1 + 253 characters; the added separator makes the stored value 255 long.
    const std::string typed = "/" + std::string(253, 'a');   // 254 characters
    runCommand({{typed.c_str(), IDOK}});
    // Matching from the "=" to the line end in the raw file shows that nothing was cut off or
    // appended.
    EXPECT_NE(readSettings().find("=" + typed + "/\n"), std::string::npos) << readSettings();
    EXPECT_TRUE(boxesWith("Invalid path given.").empty());
}

TEST_F(CatalogsDirectory, HomeExpansionTooLongForTheSettingIsRefused) {
    const std::string longHome = "/" + std::string(200, 'h');
    setenv("HOME", longHome.c_str(), 1);
    // Only 62 characters as typed, but the expansion gives 201 + 61 = 262, and 263 with the
    // separator.
    const std::string typed = "~/" + std::string(60, 'c');
    const auto shown = runCommand({{typed.c_str(), IDOK}, {nullptr, IDCANCEL}});
    // The dialog reopens with the typed form, not with the expanded path.
    EXPECT_EQ(shown, (std::vector<std::string>{"", typed + "/"}));
    EXPECT_EQ(boxesWith("Invalid path given.").size(), 1u);
    EXPECT_FALSE(settingsExist());
}

TEST_F(CatalogsDirectory, FailedWriteIsReportedAndTheRescanStillComes) {
    // A settings folder below a regular file cannot be made.
    std::ofstream(root / "plain-file") << "x";
    // A bare settings name is looked up below this folder, so reading finds no file and writing
    // fails.
    setenv("XDG_CONFIG_HOME", (root / "plain-file" / "config").c_str(), 1);
    runCommand({{"/srv/cats", IDOK}});

    const auto& boxes = seams::boxesShown();
    // Stops the test here if a box is missing, since the lines below index the first two.
    ASSERT_GE(boxes.size(), 2u);
    const std::string prefix = "The catalogs directory could not be saved: ";
    EXPECT_EQ(boxes[0].text.substr(0, prefix.size()), prefix);
    // Some text must follow the prefix, namely the reason for the failure.
    EXPECT_GT(boxes[0].text.size(), prefix.size());
    EXPECT_EQ(boxes[0].caption, "Catalogs directory");
    EXPECT_EQ(boxes[0].style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(boxes[0].owner, record.frame);
    // The rescan read the unchanged (missing) setting.
    EXPECT_EQ(boxes[1].text, "No catalog directory is defined yet");
}

TEST_F(CatalogsDirectory, WithoutAnIndexWindowTheFolderIsStillStored) {
    // The layer's box about the window it could not make: go on.
    boxAnswer = [](const seams::BoxRecord&) { return IDYES; };
    // Noted during the run, because the frame cannot be asked once the program has ended.
    bool linkNull = false;
    runCommand({{"/srv/cats", IDOK}}, [&](TMainFrame& frame) {
        linkNull = frame.indexWindow() == nullptr;
    }, {}, true);
    // Confirms that the forced failure really hit the index window.
    EXPECT_FALSE(record.indexAtSetup);
    EXPECT_TRUE(linkNull);
    char value[300] = {};
    profile::getString("General", "CatDir", "", value, sizeof value, "morlevix.ini");
    EXPECT_STREQ(value, "/srv/cats/");
    // The box about the failed window was cleared before the command, so neither storing nor the
    // work queued after it may show one.
    EXPECT_TRUE(seams::boxesShown().empty());
}

}  // namespace
