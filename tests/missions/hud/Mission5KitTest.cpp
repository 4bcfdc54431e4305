// The mission 5 riflemen wear the kit of the ground they cross: snow kit on
// the snowfield, desert kit in the sand basin and the canyon, woodland kit in
// the woods and at night. The snowfield's hills used to be tinted green, and
// its riflemen came in woodland kit.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/infantry/SoldierUniform.h"
#include "missions/hud/HudSession.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace hud_test {
namespace {

// The kits the level's soldiers' torsos are dressed in ("snow", "alpine", ...).
std::set<std::string> torsoKits(HudSession& s) {
    std::set<std::string> kits;
    const std::string prefix = "soldier.torso.";
    for (SceneObject* o : s.engine.sceneObjects())
        for (MeshRenderer* r : o->getComponents<MeshRenderer>())
            if (r->mesh.rfind(prefix, 0) == 0) {
                std::string rest = r->mesh.substr(prefix.size());
                kits.insert(rest.substr(0, rest.find('.')));
            }
    return kits;
}

TEST(Mission5Kit, EachLevelsRiflemenWearTheKitOfItsGround) {
    struct Case {
        const char* scene;
        const char* kind;
        std::set<std::string> kits;  // the kind's two kits
    };
    const Case cases[] = {{"Mission5Level1", "desert", {"desert", "sand"}},
                          {"Mission5Level2", "woodland", {"woodland", "forest"}},
                          {"Mission5Level3", "snow", {"snow", "alpine"}},
                          {"Mission5Level4", "desert", {"desert", "sand"}},
                          {"Mission5Level5", "woodland", {"woodland", "forest"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        HudSession s(1280, 720, c.scene);
        ASSERT_TRUE(s.ok);
        s.frames(2);
        EXPECT_EQ(game::SoldierUniform::kitForGround(s.engine), c.kind);
        const auto worn = torsoKits(s);
        ASSERT_FALSE(worn.empty()) << "the level's riflemen are dressed";
        for (const std::string& kit : worn) EXPECT_TRUE(c.kits.count(kit)) << kit;
    }
}

}  // namespace
}  // namespace hud_test
