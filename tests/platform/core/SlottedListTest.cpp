// The slotted lists behind the lookups by name, tag and type, checked
// against a plain list of who is in them through the patterns a game makes:
// enemies that die oldest first, a scene torn down in the order it was made,
// a last-in-first-out pile and deaths in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "platform/core/SlottedList.h"

using namespace platform;

namespace {

struct Member {
    int id = 0;
    size_t slot = SlottedList<Member>::kNoSlot;
};

struct Model {
    SlottedList<Member> list;
    std::vector<Member*> in;  // who should be in it, in the order they joined
    size_t mostPlaces = 0;

    void add(Member& m) {
        m.slot = list.add(&m);
        in.push_back(&m);
    }
    void remove(Member& m) {
        ASSERT_TRUE(list.remove(m.slot, &m, [](Member& moved, size_t at) { moved.slot = at; })) << "member " << m.id;
        m.slot = SlottedList<Member>::kNoSlot;
        in.erase(std::find(in.begin(), in.end(), &m));
    }
    void check(const std::string& when) {
        std::vector<Member*> seen;
        for (Member* m : list.items())
            if (m) seen.push_back(m);
        ASSERT_EQ(seen, in) << when;
        ASSERT_EQ(list.size(), in.size()) << when;
        ASSERT_EQ(list.empty(), in.empty()) << when;
        if (!list.items().empty()) {
            ASSERT_NE(list.items().front(), nullptr) << when << ": the first is a member";
        }
        mostPlaces = std::max(mostPlaces, list.places());
    }
};

enum class Leaving { OldestFirst, NewestFirst, AnyOrder };

struct Pattern {
    const char* name;
    Leaving leaving;
    bool churn;  // new members keep coming while others leave
};

TEST(SlottedList, KeepsItsMembersInJoinOrderAndEverySlotFindsItsMember) {
    const Pattern patterns[] = {
        {"a scene torn down in order", Leaving::OldestFirst, false},
        {"enemies spawning and dying oldest first", Leaving::OldestFirst, true},
        {"a pile emptied from the top", Leaving::NewestFirst, false},
        {"deaths in any order", Leaving::AnyOrder, false},
        {"spawns and deaths in any order", Leaving::AnyOrder, true},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        std::mt19937 random(7);
        std::vector<Member> pool(4000);
        for (size_t i = 0; i < pool.size(); ++i) pool[i].id = static_cast<int>(i);
        Model model;
        size_t next = 0;
        const size_t start = p.churn ? 200 : 1000;
        while (next < start) model.add(pool[next++]);
        model.check("filled");
        int steps = 0;
        while (!model.in.empty()) {
            size_t at = 0;
            if (p.leaving == Leaving::NewestFirst) at = model.in.size() - 1;
            if (p.leaving == Leaving::AnyOrder) at = random() % model.in.size();
            model.remove(*model.in[at]);
            if (p.churn && next < pool.size()) model.add(pool[next++]);
            if (++steps % 7 == 0) model.check("step " + std::to_string(steps));
            if (HasFatalFailure()) return;
        }
        model.check("emptied");
        EXPECT_EQ(model.list.places(), 0u) << "an emptied list starts over";
        // A list that never holds more than 200 members at once keeps its
        // storage near that however many come and go.
        if (p.churn) {
            EXPECT_LE(model.mostPlaces, 1024u);
        }

        Member again{-1};
        again.slot = model.list.add(&again);
        EXPECT_EQ(again.slot, 0u) << "slots count from the start again";
    }
}

// Objects built in code join as "Untagged" and are tagged a moment later;
// the tag list they leave must not fill up with holes behind them.
TEST(SlottedList, TheNewestLeavingGivesItsPlaceBackWithTheHolesBeforeIt) {
    std::vector<Member> pool(2000);
    for (size_t i = 0; i < pool.size(); ++i) pool[i].id = static_cast<int>(i);
    Model model;
    for (size_t i = 0; i < pool.size(); i += 2) {
        model.add(pool[i]);
        model.add(pool[i + 1]);
        model.remove(pool[i + 1]);
    }
    model.check("each second one retagged at once");
    EXPECT_EQ(model.list.places(), pool.size() / 2);

    // Holes in the middle go with the newest once nobody stands after them.
    const size_t before = model.list.places();
    model.remove(pool[pool.size() - 4]);
    model.remove(pool[pool.size() - 6]);
    model.check("two holes near the end");
    EXPECT_EQ(model.list.places(), before);
    model.remove(pool[pool.size() - 2]);
    model.check("the newest gone");
    EXPECT_EQ(model.list.places(), before - 3);
    model.add(pool[pool.size() - 1]);
    model.check("one more joins after them");
}

TEST(SlottedList, ASlotThatDoesNotHoldTheMemberRemovesNothing) {
    SlottedList<Member> list;
    Member a{1}, b{2}, stranger{3};
    a.slot = list.add(&a);
    b.slot = list.add(&b);
    auto relabel = [](Member& moved, size_t at) { moved.slot = at; };
    EXPECT_FALSE(list.remove(b.slot, &stranger, relabel));
    EXPECT_FALSE(list.remove(SlottedList<Member>::kNoSlot, &a, relabel));
    EXPECT_FALSE(list.remove(99, &a, relabel));
    EXPECT_TRUE(list.remove(a.slot, &a, relabel));
    EXPECT_FALSE(list.remove(a.slot, &a, relabel)) << "a member leaves once";
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items().front(), &b);
}

}  // namespace
