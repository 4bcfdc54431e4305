// Lookups by name, tag and component type keep creation order while objects
// sharing a name or tag come and go in any order (as copies of one soldier
// do).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ComponentCache.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

TEST(SceneLookup, SharedNamesAndTagsKeepCreationOrderThroughRemovals) {
    Engine engine;
    std::vector<SceneObject*> soldiers;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = engine.createObject("Soldier");
        o.setTag("Enemy");
        soldiers.push_back(&o);
    }
    auto expectEnemies = [&](const std::vector<SceneObject*>& alive, const std::string& after) {
        EXPECT_EQ(engine.findAllWithTag("Enemy"), alive) << after;
        EXPECT_EQ(engine.findWithTag("Enemy"), alive.empty() ? nullptr : alive.front()) << after;
        EXPECT_EQ(engine.find("Soldier"), alive.empty() ? nullptr : alive.front()) << after;
    };

    // Every third soldier goes, then the first few, then some change tag or
    // name: the rest stay in the order they were made.
    std::vector<SceneObject*> alive;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0)
            engine.destroy(soldiers[i]);
        else
            alive.push_back(soldiers[i]);
    }
    engine.step(1.f / 60);
    expectEnemies(alive, "every third was destroyed");

    for (int k = 0; k < 10; ++k) engine.destroy(alive[k]);
    alive.erase(alive.begin(), alive.begin() + 10);
    engine.step(1.f / 60);
    expectEnemies(alive, "the first ten left were destroyed");

    alive[0]->setTag("Untagged");
    alive[0]->setName("Deserter");
    alive[5]->setActive(false);
    SceneObject* deserter = alive[0];
    alive.erase(alive.begin() + 5);
    alive.erase(alive.begin());
    expectEnemies(alive, "one deserted and one was deactivated");
    EXPECT_EQ(engine.find("Deserter"), deserter);

    SceneObject& late = engine.createObject("Soldier");
    late.setTag("Enemy");
    deserter->setTag("Enemy");  // rejoins the tag at the end
    alive.push_back(&late);
    alive.push_back(deserter);
    expectEnemies(alive, "a new soldier came and the deserter rejoined");

    for (SceneObject* o : alive) engine.destroy(o);
    engine.step(1.f / 60);
    expectEnemies({}, "all were destroyed");
    EXPECT_EQ(engine.find("Deserter"), nullptr);
}

// A name or a tag lives as long as anything carries it: a template keeps
// its own after the last scene object with it is gone, copies take both,
// and renaming an object to the text it has keeps it listed.
TEST(SceneLookup, NamesAndTagsOutliveTheirLastSceneObjectWhileATemplateCarriesThem) {
    Engine engine;
    SceneObject& pattern = engine.createTemplate("Rifleman");
    pattern.setTag("Enemy");
    SceneObject& first = engine.createObject("Rifleman");
    first.setTag("Enemy");
    EXPECT_EQ(engine.find("Rifleman"), &first);
    engine.destroy(&first);
    engine.step(1.f / 60);
    EXPECT_EQ(engine.find("Rifleman"), nullptr) << "a template is never found";
    EXPECT_EQ(engine.findWithTag("Enemy"), nullptr);
    EXPECT_EQ(pattern.name(), "Rifleman");
    EXPECT_EQ(pattern.tag(), "Enemy");

    SceneObject* copy = engine.spawn(pattern);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Rifleman(Clone)");
    EXPECT_EQ(engine.find("Rifleman(Clone)"), copy);
    EXPECT_EQ(engine.findAllWithTag("Enemy"), std::vector<SceneObject*>{copy});
    copy->setName(copy->name());
    copy->setTag(copy->tag());
    EXPECT_EQ(engine.find("Rifleman(Clone)"), copy);
    EXPECT_EQ(engine.findWithTag("Enemy"), copy);

    engine.destroy(copy);
    engine.step(1.f / 60);
    EXPECT_EQ(engine.findWithTag("Enemy"), nullptr);
    EXPECT_EQ(pattern.tag(), "Enemy") << "the copy gave back only its own hold";
    pattern.setName("Ghost");
    pattern.setTag("Untagged");
    EXPECT_EQ(engine.find("Ghost"), nullptr);
    SceneObject& again = engine.createObject("Rifleman(Clone)");
    again.setTag("Enemy");
    EXPECT_EQ(engine.find("Rifleman(Clone)"), &again) << "a name that went can be taken again";
    EXPECT_EQ(engine.findWithTag("Enemy"), &again);

    Engine other;
    other.createObject("Ghost").setTag("Enemy");
    EXPECT_EQ(engine.find("Ghost"), nullptr) << "each engine keeps its own names";
    EXPECT_EQ(engine.findAllWithTag("Enemy"), std::vector<SceneObject*>{&again});
}

// Objects made during a scene build and put under one another before the
// build ends join once, however their trees were assembled.
TEST(SceneLookup, AnObjectParentedDuringABuildIsListedOnce) {
    Engine engine;
    SceneObject* squad = nullptr;
    SceneObject* soldier = nullptr;
    engine.buildScene([&] {
        soldier = &engine.createObject("Soldier");
        soldier->setTag("Enemy");
        squad = &engine.createObject("Squad");
        soldier->transform().setParent(&squad->transform());
    });
    EXPECT_EQ(engine.findAllWithTag("Enemy"), std::vector<SceneObject*>{soldier});
    engine.destroy(soldier);
    engine.step(1.f / 60);
    EXPECT_TRUE(engine.findAllWithTag("Enemy").empty());
    EXPECT_EQ(engine.find("Soldier"), nullptr);
    EXPECT_EQ(engine.find("Squad"), squad);
}

class Wound : public Component {};
class HeadWound : public Wound {};
class Bandage : public Component {};

// A search by type meets objects in creation order and each object's
// components in their order, whatever order the components were added in,
// subclasses included; templates, inactive objects and destroyed components
// are not found.
TEST(SceneLookup, ComponentsOfATypeComeInObjectAndComponentOrder) {
    Engine engine;
    SceneObject& first = engine.createObject("First");
    SceneObject& second = engine.createObject("Second");
    SceneObject& third = engine.createObject("Third", &second);
    SceneObject& pattern = engine.createTemplate("Pattern");
    pattern.addComponent<Wound>();
    Wound* w3 = third.addComponent<Wound>();
    third.addComponent<Bandage>();
    HeadWound* h3 = third.addComponent<HeadWound>();
    Wound* w2 = second.addComponent<Wound>();
    HeadWound* h1 = first.addComponent<HeadWound>();
    Wound* w1 = first.addComponent<Wound>();
    EXPECT_EQ(engine.findObjectsOfType<Wound>(), (std::vector<Wound*>{h1, w1, w2, w3, h3}));
    EXPECT_EQ(engine.findObjectsOfType<HeadWound>(), (std::vector<HeadWound*>{h1, h3}));
    EXPECT_EQ(engine.findObjectOfType<Wound>(), h1);

    SceneObject* copy = engine.spawn(second);
    std::vector<Wound*> copied = copy->getComponentsInChildren<Wound>();
    ASSERT_EQ(copied.size(), 3u);
    second.setActive(false);
    engine.destroy(h1);
    engine.step(1.f / 60);
    EXPECT_EQ(engine.findObjectsOfType<Wound>(), (std::vector<Wound*>{w1, copied[0], copied[1], copied[2]}));
    engine.destroy(&first);
    engine.destroy(copy);
    engine.step(1.f / 60);
    EXPECT_TRUE(engine.findObjectsOfType<Wound>().empty());
    EXPECT_EQ(engine.findObjectOfType<Wound>(), nullptr);
    second.setActive(true);
    EXPECT_EQ(engine.findObjectsOfType<Wound>(), (std::vector<Wound*>{w2, w3, h3}));
}

// A kept lookup answers what getComponent answers now: a later component
// of the type does not take over, a destroyed one is replaced by the next,
// and another object is asked afresh.
TEST(SceneLookup, AKeptComponentLookupFollowsDestroysAndObjects) {
    Engine engine;
    SceneObject& soldier = engine.createObject("Soldier");
    SceneObject& other = engine.createObject("Other");
    ComponentCache<Wound> kept;
    EXPECT_EQ(kept.of(&soldier), nullptr);
    Wound* first = soldier.addComponent<Wound>();
    EXPECT_EQ(kept.of(&soldier), first) << "an object without one is asked again";
    Wound* second = soldier.addComponent<HeadWound>();
    EXPECT_EQ(kept.of(&soldier), first);
    engine.destroy(first);
    engine.step(1.f / 60);
    EXPECT_EQ(kept.of(&soldier), second);
    Wound* theirs = other.addComponent<Wound>();
    EXPECT_EQ(kept.of(&other), theirs);
    EXPECT_EQ(kept.of(nullptr), nullptr);
    engine.destroy(&soldier);
    engine.step(1.f / 60);
    EXPECT_EQ(kept.of(&other), theirs);
}

}  // namespace
