// file: texts beside words and filters on generated catalogs: whichever way
// the names table and the words table meet (chosen by how many matches each
// has), the matches are those of the rest of the query whose file name holds
// the text, in the same order, counted alike.
#include <algorithm>
#include <chrono>
#include <thread>

#include "SearchFixture.h"
#include "bench/CatalogGenerator.h"

namespace {

using namespace searchtest;
using search::Order;
using search::Concordance;

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// 6 000 entries in enough catalogs to be counted in ranges.
class NamesBesideWords : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        for (std::uint64_t i = 0; i < 600; ++i)
            put("GEN" + std::to_string(1000 + i) + ".CAT", CatalogGenerator::text(10, 900 + i));
        index_ = std::make_unique<Concordance>(cache_);
        index_->update(cats_);
    }
    std::unique_ptr<Concordance> index_;
};

TEST_F(NamesBesideWords, MatchWhatTheRestOfTheQueryMatchesWhoseFileNameHoldsTheText) {
    // Four letters of one file name: a match or two, far fewer than the word's.
    const search::Results some = index_->find("utility", Order::File, false, 1);
    ASSERT_EQ(some.hits.size(), 1u);
    const std::string rare = some.hits[0].file.substr(0, 4);
    struct Case {
        std::string rest, text;
        bool negated = false;
    };
    const Case cases[] = {
        // Beside a word in many entries: a piece in three names of eight, in
        // some dozens, in a few; of two letters (no piece of three); excluded.
        {"utility", "zip"},
        {"utility", "a.z"},
        {"utility", rare},
        {"utility", "zi"},
        {"utility", "zip", true},
        {"utility", "a.z", true},
        // A prefix being typed, expanded to words; a word excluded beside.
        {"ut", "a.z"},
        {"utility -compact", "zip"},
        {"utility -compact", "a.z"},
        // No word: the names alone find the matches, beside filters.
        {"-nosuchwordatall", "zip"},
        {"-nosuchwordatall", "a.z"},
        {"-compact", "a.z"},
        {"count>500", "zip"},
        {"after:1990 -compact", "a.z"},
        {"-nosuchwordatall", "zip", true},
        // A piece of no name, beside a word and alone.
        {"utility", "q.q"},
        {"-nosuchwordatall", "q.q"},
    };
    for (const Case& c : cases) {
        const std::string text = (c.negated ? "-file:" : "file:") + c.text;
        const std::string query = c.rest + " " + text;
        SCOPED_TRACE(query);
        for (const Order order : {Order::Relevance, Order::File}) {
            for (const bool reverse : {false, true}) {
                const search::Results rest = index_->find(c.rest, order, reverse, -1);
                std::vector<search::Hit> expected;
                for (const search::Hit& hit : rest.hits)
                    if ((lowered(hit.file).find(lowered(c.text)) != std::string::npos) != c.negated)
                        expected.push_back(hit);
                const search::Results found = index_->find(query, order, reverse, -1);
                ASSERT_TRUE(found.error.empty()) << found.error;
                EXPECT_EQ(shortlyEach(found.hits), shortlyEach(expected)) << int(order) << reverse;
                EXPECT_EQ(found.total, static_cast<long>(expected.size()));
            }
        }
        // The first results by relevance, read without counting every match.
        const search::Results first = index_->firstResults(query);
        const search::Results counted = index_->find(query, Order::Relevance, false, 500);
        EXPECT_EQ(shortlyEach(first.hits), shortlyEach(counted.hits));
        const std::optional<search::MatchCount> count = waitForCount(*index_, index_->countInBackground(query));
        ASSERT_TRUE(count.has_value());
        EXPECT_TRUE(count->error.empty()) << count->error;
        EXPECT_EQ(count->total, counted.total);
        EXPECT_EQ(count->catalogs, counted.catalogs);
    }
}

// Names whose letters beyond ASCII the names table takes for ASCII ones, or
// tells apart from their other case where the LIKE does not.
class LettersBeyondAscii : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        auto entry = [](const char* file) { return Entry{"70001,1", file, "100", "1", "01-Jan-93", "Tool", "TOOL", "A tool."}; };
        putCatalog("LETTERS.CAT", "Letters",
                   {entry("K3J.ZIP"), entry("\xE2\x84\xAA" "3J.ZIP"), entry("SUB.TXT"), entry("\xC5\xBF" "UB.TXT"),
                    entry("CAF\xC3\x89.ARC"), entry("caf\xC3\xA9.arc")});
        index_ = std::make_unique<Concordance>(cache_);
        index_->update(cats_);
    }
    std::unique_ptr<Concordance> index_;
};

TEST_F(LettersBeyondAscii, AFileTextMatchesWhatItsLikeMatches) {
    const struct {
        const char* query;
        std::vector<std::string> files;
    } cases[] = {
        // The Kelvin sign and the long s are no 'k' and no 's' to the LIKE.
        {"file:k3j", {"K3J.ZIP"}},
        {"file:sub", {"SUB.TXT"}},
        {"file:3j.", {"K3J.ZIP", "\xE2\x84\xAA" "3J.ZIP"}},
        // Letter case beyond ASCII is kept.
        {"file:f\xC3\xA9.", {"caf\xC3\xA9.arc"}},
        {"file:F\xC3\x89.", {"CAF\xC3\x89.ARC"}},
        {"tool file:k3j", {"K3J.ZIP"}},
    };
    for (const auto& c : cases) {
        const search::Results r = index_->find(c.query, Order::File);
        EXPECT_EQ(filesOf(r), c.files) << c.query;
        EXPECT_EQ(r.total, static_cast<long>(c.files.size())) << c.query;
        const search::Results first = index_->firstResults(c.query);
        EXPECT_EQ(first.hits.size(), c.files.size()) << c.query;
    }
}

}  // namespace
