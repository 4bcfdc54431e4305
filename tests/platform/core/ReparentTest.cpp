// Objects moved under other parents while a scene is being built: every one
// wakes once with its tree, is found, and goes with the engine cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

std::vector<std::string>* gReparentTrace = nullptr;

// Looks at its parent as it goes, the way a part that detaches its effects
// or reports to its owner does.
class ParentWatcher : public Component {
public:
    void onWake() override { note("wake"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const std::string& what) {
        Transform* p = transform().parent();
        std::string under = p ? p->object().name() : "-";
        if (gReparentTrace) gReparentTrace->push_back(object().name() + "." + what + "@" + under);
    }
};

struct ReparentDuringBuild : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override { gReparentTrace = &log; }
    void TearDown() override { gReparentTrace = nullptr; }
    static SceneObject& watched(Engine& engine, const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        o.addComponent<ParentWatcher>();
        return o;
    }
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

TEST_F(ReparentDuringBuild, EveryMovedObjectWakesOnceIsFoundAndGoesWithTheEngine) {
    {
        Engine engine;
        SceneObject& camp = watched(engine, "Camp");  // in the scene before the build
        SceneObject& tent = watched(engine, "Tent");
        SceneObject& flag = watched(engine, "Flag");
        engine.buildScene([&] {
            SceneObject& squad = watched(engine, "Squad");
            SceneObject& truck = watched(engine, "Truck");
            SceneObject& driver = watched(engine, "Driver", &truck);
            SceneObject& rider = watched(engine, "Rider", &truck);
            SceneObject& loner = watched(engine, "Loner", &truck);
            SceneObject& guard = watched(engine, "Guard");
            SceneObject& sentry = watched(engine, "Sentry", &squad);
            // built under built: a child moves to another new tree, a new root
            // goes under a new child
            driver.transform().setParent(&squad.transform());
            guard.transform().setParent(&sentry.transform());
            // built under existing: a new root and a new child go into the camp
            truck.transform().setParent(&camp.transform());
            rider.transform().setParent(&tent.transform());
            // a new child leaves its parent and stands alone
            loner.transform().setParent(nullptr);
            // existing objects go under new ones
            tent.transform().setParent(&squad.transform());
            flag.transform().setParent(&loner.transform());
            EXPECT_EQ(count("Truck.wake@-"), 0) << "nothing wakes before the build ends";
        });
        for (const char* name : {"Squad", "Truck", "Driver", "Rider", "Loner", "Guard", "Sentry"}) {
            SceneObject* o = engine.find(name);
            EXPECT_NE(o, nullptr) << name << " is in the scene";
            EXPECT_TRUE(o && o->activeInHierarchy()) << name;
        }
        EXPECT_EQ(engine.find("Tent"), &tent);
        EXPECT_EQ(engine.find("Flag"), &flag);
        EXPECT_EQ(engine.rootObjects(), (std::vector<SceneObject*>{&camp, engine.find("Squad"), engine.find("Loner")}));
        EXPECT_EQ(engine.objectCount(), 10u);
        for (const char* entry : {"Squad.wake@-", "Truck.wake@Camp", "Driver.wake@Squad", "Rider.wake@Tent",
                                  "Loner.wake@-", "Guard.wake@Sentry", "Sentry.wake@Squad"})
            EXPECT_EQ(count(entry), 1) << entry;
        engine.runFrames(2);
        log.clear();
    }
    // The engine took every tree down, each object under its parent to the
    // end: an object left out would keep its place in the systems it joined.
    int destroyed = 0;
    for (const std::string& entry : log) destroyed += entry.find(".destroy@") != std::string::npos;
    EXPECT_EQ(destroyed, 10) << "every object that woke had its last callbacks";
    EXPECT_EQ(count("Guard.destroy@Sentry"), 1);
    EXPECT_EQ(count("Rider.destroy@Tent"), 1);
    EXPECT_EQ(count("Loner.destroy@-"), 1);
    EXPECT_EQ(count("Flag.destroy@Loner"), 1);
}

}  // namespace
