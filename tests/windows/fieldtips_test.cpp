// The detail window's fields are narrower than many values: resting the
// mouse on a field shows its whole value.
#include "WindowsHarness.h"
#include "windows/TRibbonDialog.h"

namespace {

using harness::catalogText;

// The tests write a catalog, open an entry's detail window from it and compare the tooltip a
// control gives on hovering with the value behind it. One test takes six fields and the control's
// own text, the other takes keywords that hold tags and character entities. The catalog must be
// written before start(), and choosing its line in the catalog window is what brings up the detail
// window.
std::string trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    // A text of nothing but blanks is already empty here, so the loop below ends at once and
    // substr(0) gives an empty string.
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

class FieldTipsTest : public harness::WindowsTest {};

TEST_F(FieldTipsTest, EveryFieldShowsItsWholeValueOnHovering) {
    harness::EntryText e = harness::entry("GIF viewer", {"Shows pictures."});
    e.owner = "76543,2101";
    e.file = "GIFVIEWER_VGA_DELUXE_EDITION.ZIP";
    e.keywords = "GIF VIEWER VGA SVGA PICTURES SLIDE SHOW";
    write("GFX.CAT", catalogText("Graphics", {e}));
    start();
    TCatalogWnd* catalog = openCatalog("Graphics");
    ASSERT_NE(catalog, nullptr);
    choose(*catalog->list, " GIF viewer\n");
    // front() on an empty vector is undefined, so the empty case becomes a null pointer for the
    // assertion to report.
    TDetailWnd* detail = live<TDetailWnd>().empty() ? nullptr : live<TDetailWnd>().front();
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->panel, nullptr);

    struct Field { const char* name; int id; std::string contains; };
    const Field fields[] = {
        {"owner", TRibbonDialog::ownerControl, "[76543,2101]"},
        {"file name", TRibbonDialog::filenameControl, "GIFVIEWER_VGA_DELUXE_EDITION.ZIP"},
        {"total bytes", TRibbonDialog::totalBytesControl, "1024"},
        {"date", TRibbonDialog::dateControl, "03-Mar-93"},
        {"keywords", TRibbonDialog::keywordsControl, "GIF VIEWER VGA SVGA PICTURES SLIDE SHOW"},
        {"download count", TRibbonDialog::countControl, "7"},
    };
    for (const Field& f : fields) {
        const HWND item = GetDlgItem(detail->panel->HWindow, f.id);
        ASSERT_NE(item, 0u) << f.name;
        char value[512] = {};
        GetDlgItemText(detail->panel->HWindow, f.id, value, sizeof value);
        const std::string tip = seams::hoverToolTip(item);
        EXPECT_EQ(tip, trimmed(value)) << f.name;
        // Equality alone would also hold if control and tip were both empty or cut alike; the
        // known part of the value rules that out.
        EXPECT_NE(tip.find(f.contains), std::string::npos) << f.name << ": " << tip;
    }
}

// Catalog text that looks like markup is shown as the catalog has it.
TEST_F(FieldTipsTest, TextThatLooksLikeMarkupShowsAsItStands) {
    const char* const texts[] = {
        "<b>BOLD</b> <a href=http://x>link</a>",
        "<i>slanted",
        "A &amp; B &lt;C&gt;",
        "<p>two  blanks</p>",
    };
    std::vector<harness::EntryText> entries;
    for (const char* text : texts) {
        harness::EntryText e = harness::entry(std::string("Tip ") + std::to_string(entries.size()), {"Text."});
        e.keywords = text;
        entries.push_back(e);
    }
    write("TIPS.CAT", catalogText("Tips", entries));
    start();
    TCatalogWnd* catalog = openCatalog("Tips");
    ASSERT_NE(catalog, nullptr);
    // The titles run from "Tip 0" to "Tip 3", so the index both chooses the line and finds its
    // window.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        choose(*catalog->list, " Tip " + std::to_string(i) + "\n");
        TDetailWnd* detail = nullptr;
        // The loop closes no earlier detail window, so the right one is told by its caption. The
        // match is by substring: with more than ten entries "Tip 1" would also fit "Tip 10".
        for (TDetailWnd* w : live<TDetailWnd>())
            if (captionOf(w->HWindow).find("Tip " + std::to_string(i)) != std::string::npos) detail = w;
        ASSERT_NE(detail, nullptr) << i;
        const HWND item = GetDlgItem(detail->panel->HWindow, TRibbonDialog::keywordsControl);
        // Compared without trimming, so tags, entities and the double blank must all come back
        // unchanged.
        EXPECT_EQ(seams::hoverToolTip(item), texts[i]);
    }
}

}  // namespace
