// Help at a topic: a context number that the help file maps to one of its
// anchors opens the viewer there; a number it does not map is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LayerHarness.h"

namespace {

using namespace layertest;

struct TopicCase {
    const char* what;
    UINT command;
    DWORD data;
    const char* topic;   // the anchor shown; nullptr: not opened, a box says why
};

class HelpTopic : public Layer, public ::testing::WithParamInterface<TopicCase> {};

TEST_P(HelpTopic, OpensAtTheAnchorTheFileMapsTheNumberTo) {
    const TopicCase& c = GetParam();
    const std::filesystem::path helpFolder = folder("help");
    seams::setHelpFolders({helpFolder.string()});
    std::ofstream(helpFolder / "TOPICS.HLP")
        << "<html><head><title>Topics</title>\n"
           "<meta name=\"context\" content=\"7 seven\">\n"
           "<META NAME=\"context\" CONTENT=\"12 twelve\">\n"
           "</head><body><h1><a name=\"top\">Contents</a></h1>\n"
           "<h2><a name=\"seven\">Seven</a></h2><p>" << std::string(4000, 'x') << "</p>\n"
           "<h2><a name=\"twelve\">Twelve</a></h2><p>" << std::string(4000, 'y') << "</p>\n"
           "</body></html>";
    Frame* frame = makeFrame();
    // Another topic first: a viewer that is open already goes to the new one.
    ASSERT_TRUE(WinHelp(frame->HWindow, "TOPICS.HLP", HELP_CONTEXT, 12));
    const int scrolledAtTwelve = seams::helpViewer().scrolled;
    ASSERT_GT(scrolledAtTwelve, 0);
    const bool opened = WinHelp(frame->HWindow, "TOPICS.HLP", c.command, c.data);
    const seams::HelpViewerView view = seams::helpViewer();
    if (c.topic == nullptr) {
        EXPECT_FALSE(opened);
        ASSERT_EQ(seams::boxesShown().size(), 1u);
        EXPECT_EQ(seams::boxesShown()[0].text,
                  "The help file TOPICS.HLP has no topic numbered " + std::to_string(c.data) + ".");
        EXPECT_EQ(seams::boxesShown()[0].caption, "Help");
        EXPECT_EQ(view.topic, "twelve");   // left where it was
        return;
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(view.open);
    EXPECT_EQ(view.title, "Topics");
    EXPECT_EQ(view.topic, c.topic);
    // It stands at the topic, further down for a later one, and the keys
    // scroll its text at once.
    if (std::string(c.topic).empty()) {
        EXPECT_EQ(view.scrolled, 0);
    } else {
        EXPECT_GT(view.scrolled, 0);
    }
    if (std::string(c.topic) == "twelve") {
        EXPECT_GT(view.scrolled, scrolledAtTwelve - 1);
    }
    EXPECT_TRUE(view.keysScroll);
    EXPECT_TRUE(seams::boxesShown().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, HelpTopic,
                         ::testing::Values(TopicCase{"mapped", HELP_CONTEXT, 7, "seven"},
                                           TopicCase{"mapped_in_capitals", HELP_CONTEXT, 12, "twelve"},
                                           TopicCase{"index_at_the_start", HELP_INDEX, 0, ""},
                                           TopicCase{"unmapped", HELP_CONTEXT, 9, nullptr},
                                           TopicCase{"a_prefix_of_a_mapped_number", HELP_CONTEXT, 1, nullptr}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
