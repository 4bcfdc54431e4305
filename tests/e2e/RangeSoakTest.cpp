// Ten minutes of firing on the range leave the scene as full as it was: the
// holders of one-shot sounds, the fires on a vehicle, bullets, shells and
// flashes all go when they are done, so the object count stays flat.
#include <map>
#include <string>

#include "RangeSession.h"
#include "damage/Hit_Normal.h"

namespace {

using namespace range_test;

class RangeSoakTest : public RangeSession {};

TEST_F(RangeSoakTest, TenMinutesOfFiringAtTheJeepKeepTheObjectCountFlat) {
    SceneObject& engineBay = object("Jeep").transform().find("Engine")->object();
    auto* panel = engineBay.getComponent<BoxCollider>();
    auto* receiver = engineBay.getComponent<game::Hit_Normal>();
    const size_t atStart = engine.objectCount();

    size_t afterOneMinute = 0;
    size_t most = 0;
    int shots = 0;
    const double end = now() + 600.0;
    while (now() < end) {
        ASSERT_TRUE(waitUntilReady());
        ASSERT_TRUE(aimAt(centreOf(*panel), panel));
        pressFire();
        ++shots;
        most = std::max(most, engine.objectCount());
        if (afterOneMinute == 0 && now() > end - 540.0) afterOneMinute = engine.objectCount();
    }
    frames(1);
    const size_t atEnd = engine.objectCount();

    EXPECT_GT(shots, 100);
    EXPECT_GT(receiver->counter, 100) << "the shots hit the jeep";
    // What is left more than once, should the count grow.
    std::map<std::string, int> byName;
    for (SceneObject* o : engine.sceneObjects()) ++byName[o->name()];
    std::string repeated;
    for (const auto& [name, count] : byName)
        if (count > 3) repeated += " " + name + " x" + std::to_string(count);
    // Fires burn for a while and a bullet flies for a few seconds, so the
    // count breathes a little around a flat line.
    EXPECT_LE(atEnd, afterOneMinute + 5) << "start " << atStart << ", most " << most << ";" << repeated;
    EXPECT_LE(most, atStart + 40) << "at the end " << atEnd << ";" << repeated;
    int oneShotHolders = 0;
    for (SceneObject* o : engine.sceneObjects()) oneShotHolders += o->name() == "One shot audio";
    EXPECT_LE(oneShotHolders, 3);
}

}  // namespace
