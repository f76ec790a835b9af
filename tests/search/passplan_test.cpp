// The plan of a pass, from what the folder lists and what the index holds:
// which catalogs are dropped, kept, added or refreshed, and whether the
// words of those written are heard as they go in or listed at the end.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/PassPlan.h"

namespace {

using search::PassPlan;
using search::Stamp;
using Step = PassPlan::Step;

constexpr Stamp kOld{100, 5, 7};

struct Listed {
    std::string path;
    std::optional<Stamp> stamp;
};

struct Case {
    const char* what;
    std::vector<Listed> listed;
    std::vector<std::pair<std::string, Stamp>> stored;
    std::vector<std::string> drop;
    std::vector<Step> steps;
    bool listen;
};

// n catalogs /c/0.CAT... as the index holds them; the first `changed` of
// them listed with another stamp.
Case manyWith(const char* what, int n, int changed, bool listen) {
    Case c{what, {}, {}, {}, {}, listen};
    for (int i = 0; i < n; ++i) {
        const std::string path = "/c/" + std::to_string(i) + ".CAT";
        c.stored.push_back({path, kOld});
        c.listed.push_back({path, i < changed ? Stamp{101, 5, 7} : kOld});
        c.steps.push_back(i < changed ? Step::Refresh : Step::Keep);
    }
    return c;
}

TEST(PassPlan, WhatTheFolderListsAgainstWhatTheConcordanceHolds) {
    const Case cases[] = {
        {"a new folder", {{"/c/A.CAT", kOld}, {"/c/B.CAT", kOld}}, {}, {}, {Step::Add, Step::Add}, false},
        {"nothing changed", {{"/c/A.CAT", kOld}}, {{"/c/A.CAT", kOld}}, {}, {Step::Keep}, true},
        {"another size", {{"/c/A.CAT", Stamp{101, 5, 7}}}, {{"/c/A.CAT", kOld}}, {}, {Step::Refresh}, false},
        {"another time", {{"/c/A.CAT", Stamp{100, 6, 7}}}, {{"/c/A.CAT", kOld}}, {}, {Step::Refresh}, false},
        // Written anew and renamed over the old file: only the inode tells.
        {"another inode", {{"/c/A.CAT", Stamp{100, 5, 8}}}, {{"/c/A.CAT", kOld}}, {}, {Step::Refresh}, false},
        // A file that cannot be asked is read, and found unreadable.
        {"held, no stamp", {{"/c/A.CAT", std::nullopt}}, {{"/c/A.CAT", kOld}}, {}, {Step::Refresh}, false},
        {"new, no stamp", {{"/c/A.CAT", std::nullopt}}, {}, {}, {Step::Add}, false},
        {"gone ones dropped in path order",
         {{"/c/B.CAT", kOld}},
         {{"/c/C.CAT", kOld}, {"/c/B.CAT", kOld}, {"/c/A.CAT", kOld}},
         {"/c/A.CAT", "/c/C.CAT"},
         {Step::Keep},
         true},
        // A folder's listing comes sorted; any other order gives the same plan.
        {"added and gone ones between the held ones, listed in order",
         {{"/c/A.CAT", kOld}, {"/c/C.CAT", kOld}, {"/c/E.CAT", Stamp{101, 5, 7}}, {"/c/G.CAT", kOld}},
         {{"/c/B.CAT", kOld}, {"/c/C.CAT", kOld}, {"/c/D.CAT", kOld}, {"/c/E.CAT", kOld}, {"/c/H.CAT", kOld}},
         {"/c/B.CAT", "/c/D.CAT", "/c/H.CAT"},
         {Step::Add, Step::Keep, Step::Refresh, Step::Add},
         false},
        {"added and gone ones between the held ones, listed out of order",
         {{"/c/G.CAT", kOld}, {"/c/E.CAT", Stamp{101, 5, 7}}, {"/c/A.CAT", kOld}, {"/c/C.CAT", kOld}},
         {{"/c/B.CAT", kOld}, {"/c/C.CAT", kOld}, {"/c/D.CAT", kOld}, {"/c/E.CAT", kOld}, {"/c/H.CAT", kOld}},
         {"/c/B.CAT", "/c/D.CAT", "/c/H.CAT"},
         {Step::Add, Step::Refresh, Step::Add, Step::Keep},
         false},
        {"every held one gone", {}, {{"/c/A.CAT", kOld}, {"/c/B.CAT", kOld}}, {"/c/A.CAT", "/c/B.CAT"}, {}, false},
        {"the same name in another folder", {{"/d/A.CAT", kOld}}, {{"/c/A.CAT", kOld}}, {"/c/A.CAT"}, {Step::Add}, false},
        // The listed names are never made into paths: the paths held that
        // only begin like the folder's, or that the folder's begin like, are
        // told apart from its own.
        {"paths of other folders around the folder's own",
         {{"/c/A.CAT", kOld}, {"/c/B.CAT", kOld}},
         {{"/b/A.CAT", kOld}, {"/c", kOld}, {"/c/A.CAT", kOld}, {"/c/A.CATX", kOld}, {"/c0/A.CAT", kOld}},
         {"/b/A.CAT", "/c", "/c/A.CATX", "/c0/A.CAT"},
         {Step::Keep, Step::Add},
         false},
        manyWith("one changed of sixteen: heard", 16, 1, true),
        manyWith("two changed of sixteen: listed", 16, 2, false),
        manyWith("one changed of eight: listed", 8, 1, false),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case lists the catalogs of one folder.
        const std::string directory =
            c.listed.empty() ? "/c/" : c.listed[0].path.substr(0, c.listed[0].path.rfind('/') + 1);
        std::vector<std::string> names;
        std::vector<std::optional<Stamp>> stamps;
        for (const Listed& l : c.listed) {
            ASSERT_EQ(l.path.substr(0, directory.size()), directory);
            names.push_back(l.path.substr(directory.size()));
            stamps.push_back(l.stamp);
        }
        std::map<std::string, search::StoredCatalog> stored;
        long long id = 0;
        for (const auto& [path, stamp] : c.stored) stored[path] = {++id, stamp};
        const PassPlan plan = search::planPass(directory, names, stamps, stored);
        EXPECT_EQ(plan.drop, c.drop);
        EXPECT_EQ(plan.steps, c.steps);
        EXPECT_EQ(plan.listen, c.listen);
    }
}

}  // namespace
