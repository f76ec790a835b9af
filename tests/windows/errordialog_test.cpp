// The program's message dialog: its caption, its text and where they are cut.
#include "WindowsHarness.h"

namespace {

// Runs TErrorDialog through ExecDialog and compares the caption and text that the harness recorded
// with the strings passed in, cut at 255 and 2564 characters.
class ErrorDialogTest : public harness::WindowsTest {};

TEST_F(ErrorDialogTest, ShowsTheCaptionAndTheTextCutToFit) {
    start();
    const std::string longCaption(300, 'c');
    const std::string longText = [] {
        std::string t;
        while (t.size() < 3000) t += "word ";
        return t;
    }();
    struct Case { std::string caption, text, shownCaption, shownText; };
    // The third case goes past both limits, 300 characters to 255 and 3000 to 2564. The fourth
    // sits exactly on them and must come through whole.
    const Case cases[] = {
        {"Collecting catalogs", "/cats/X.CAT, does not have a valid layout", "Collecting catalogs",
         "/cats/X.CAT, does not have a valid layout"},
        {"", "no caption", "", "no caption"},
        {longCaption, longText, longCaption.substr(0, 255), longText.substr(0, 2564)},
        {std::string(255, 'k'), std::string(2564, 't'), std::string(255, 'k'), std::string(2564, 't')},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the size of one and index 0 below speak of this case's
        // dialog.
        dialogs.clear();
        const int result = app->ExecDialog(new TErrorDialog(&index(), c.caption.c_str(), c.text.c_str()));
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.shownCaption);
        EXPECT_EQ(dialogs[0].text, c.shownText);
    }
    EXPECT_TRUE(IsWindow(index().HWindow));
}

}  // namespace
