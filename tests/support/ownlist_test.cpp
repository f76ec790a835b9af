#include "support/OwnList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Item {
    std::string name;
};

// The items from first to last, read by the walk the windows use.
std::string walk(OwnList<Item>& list) {
    std::string names;
    for (list.tofirst(); !list.offright(); list.toright()) names += list.item()->name;
    return names;
}

TEST(OwnListTest, NewAndEmptyLists) {
    OwnList<Item> list;
    EXPECT_EQ(list.empty(), 1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.offright(), 1);
    EXPECT_EQ(list.offleft(), 0);

    list.tofirst();
    EXPECT_EQ(list.offright(), 1);
    list.tolast();
    EXPECT_EQ(list.offleft(), 1);
    EXPECT_EQ(list.offright(), 0);
}

TEST(OwnListTest, OneItemWalksBothWays) {
    Item a{"A"};
    OwnList<Item> list;
    list.insert(&a);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.empty(), 0);
    EXPECT_EQ(list.item(), &a);

    list.toright();
    EXPECT_EQ(list.offright(), 1);
    list.toleft();
    EXPECT_EQ(list.item(), &a);
    list.toleft();
    EXPECT_EQ(list.offleft(), 1);
    list.tolast();
    EXPECT_EQ(list.item(), &a);
}

TEST(OwnListTest, InsertGoesInFrontOfTheCursor) {
    Item a{"A"}, b{"B"}, c{"C"}, d{"D"};
    OwnList<Item> list;
    list.insert(&a);
    list.insert(&b);   // without moving: in front of A
    EXPECT_EQ(walk(list), "BA");

    list.tofirst();
    list.toright();
    ASSERT_EQ(list.item(), &a);
    list.insert(&c);
    EXPECT_EQ(list.item(), &c);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(walk(list), "BCA");

    // Off right, an insert appends.
    ASSERT_EQ(list.offright(), 1);
    list.insert(&d);
    EXPECT_EQ(walk(list), "BCAD");
    list.tolast();
    EXPECT_EQ(list.item(), &d);
}

TEST(OwnListTest, RemoveStepsRight) {
    Item a{"A"}, b{"B"};
    OwnList<Item> list;
    list.insert(&b);
    list.insert(&a);   // list A, B; cursor on A
    list.remove();
    EXPECT_EQ(list.item(), &b);
    EXPECT_EQ(list.count(), 1);
    list.remove();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.empty(), 1);
    EXPECT_EQ(list.offright(), 1);

    // Removing the last of several leaves the cursor off right; the rest stays linked.
    list.insert(&a);
    list.insert(&b);
    list.tolast();
    list.remove();
    EXPECT_EQ(list.offright(), 1);
    EXPECT_EQ(walk(list), "B");
    list.tolast();
    list.toleft();
    EXPECT_EQ(list.offleft(), 1);
    // The items themselves are untouched.
    EXPECT_EQ(a.name, "A");
}

TEST(OwnListTest, EmptyingAndRefilling) {
    std::vector<Item> items(5);
    for (int i = 0; i < 5; ++i) items[i].name = std::to_string(i);
    OwnList<Item> list;
    for (Item& item : items) list.insert(&item);
    EXPECT_EQ(walk(list), "43210");   // filled without moving: reverse order

    while (list.count() != 0) {
        list.tofirst();
        list.remove();
    }
    EXPECT_EQ(list.offright(), 1);
    list.insert(&items[0]);
    EXPECT_EQ(walk(list), "0");
}

// Nodes come from blocks and are used again once removed: a long run of
// inserts and removes at a wandering cursor keeps the same order as a plain
// list, through many blocks and after the list has emptied and refilled.
TEST(OwnListTest, MixedInsertsAndRemovesKeepTheOrder) {
    std::vector<Item> items(3000);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].name = std::to_string(i) + ",";
    OwnList<Item> list;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<Item*> model;
        std::size_t cursor = 0;   // model index of the list's cursor (model.size(): off right)
        list.tofirst();
        unsigned step = 12345 + static_cast<unsigned>(round);
        for (std::size_t i = 0; i < items.size(); ++i) {
            step = step * 1103515245u + 12345u;
            if (!model.empty() && step % 3 == 0 && cursor < model.size()) {
                list.remove();
                model.erase(model.begin() + static_cast<long>(cursor));
            }
            list.insert(&items[i]);
            model.insert(model.begin() + static_cast<long>(cursor), &items[i]);
            if (step % 5 == 0) {
                list.tofirst();
                cursor = 0;
                for (unsigned k = step % 7; k > 0 && !list.offright(); --k) {
                    list.toright();
                    ++cursor;
                }
            }
        }
        std::string expected;
        for (Item* item : model) expected += item->name;
        ASSERT_EQ(walk(list), expected);
        ASSERT_EQ(list.count(), static_cast<long>(model.size()));
        while (list.count() != 0) {
            list.tofirst();
            list.remove();
        }
        EXPECT_EQ(list.offright(), 1);
    }
}

TEST(OwnListTest, CountDoesNotWrapPast16Bits) {
    std::vector<Item> items(40000);
    OwnList<Item> list;
    for (Item& item : items) list.insert(&item);
    EXPECT_EQ(list.count(), 40000);
    long walked = 0;
    for (list.tofirst(); !list.offright(); list.toright()) ++walked;
    EXPECT_EQ(walked, 40000);
    EXPECT_EQ(list.empty(), 0);
}

struct Counted {
    static int destroyed;
    ~Counted() { ++destroyed; }
};
int Counted::destroyed = 0;

TEST(OwnListTest, DestroyingTheListLeavesItsItems) {
    Counted* a = new Counted;
    Counted* b = new Counted;
    {
        OwnList<Counted> list;
        list.insert(a);
        list.insert(b);
    }
    EXPECT_EQ(Counted::destroyed, 0);
    delete a;
    delete b;
}

// Each misuse ends the program with the report naming the failed check, the
// header and the line of the check there.
TEST(OwnListDeathTest, MisuseEndsWithTheAssertionReport) {
    struct Case {
        const char* name;
        void (*misuse)();
        const char* report;
    };
    const Case cases[] = {
        {"item off right", [] { OwnList<Item> l; l.item(); }, "!offright\\(\\), file .*OwnList.h, line 187"},
        {"item off left", [] { OwnList<Item> l; l.tolast(); l.item(); }, "!offleft\\(\\), file .*OwnList.h, line 186"},
        {"remove off right", [] { OwnList<Item> l; l.remove(); }, "!offright\\(\\), file .*OwnList.h, line 113"},
        {"remove off left", [] { OwnList<Item> l; l.tolast(); l.remove(); }, "!offleft\\(\\), file .*OwnList.h, line 112"},
        {"toright off right", [] { OwnList<Item> l; l.toright(); }, "!offright\\(\\), file .*OwnList.h, line 126"},
        {"toleft off left", [] { OwnList<Item> l; l.tolast(); l.toleft(); }, "!offleft\\(\\), file .*OwnList.h, line 135"},
        {"insert off left", [] { Item a; OwnList<Item> l; l.tolast(); l.insert(&a); }, "!offleft\\(\\), file .*OwnList.h, line 93"},
        {"toright past the last item",
         [] { Item a; OwnList<Item> l; l.insert(&a); l.toright(); l.toright(); }, "!offright\\(\\), file .*OwnList.h, line 126"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(c.misuse(), ::testing::ExitedWithCode(3),
                    std::string("Assertion failed: ") + c.report);
    }
}

// The report goes out as a system-modal stop box captioned with the program's file name.
TEST(OwnListDeathTest, ReportIsAStopBoxNamedAfterTheProgram) {
    EXPECT_EXIT(
        {
            alert::setHandler([](const char* text, const char* caption, unsigned style) {
                std::fprintf(stderr, "[%s|%s|%u]\n", caption, text, style);
                return alert::kIdOk;
            });
            OwnList<Item> l;
            l.item();
        },
        ::testing::ExitedWithCode(3),
        "\\[support_ownlist_test\\|Assertion failed: !offright\\(\\), file [^|]*OwnList.h, line 187\\|" +
            std::to_string(alert::kIconStop | alert::kSystemModal) + "\\]");
}

}  // namespace
