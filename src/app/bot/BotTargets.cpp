/*
 * Turns soldiers found by tag into aim points and assembles the default set of finders.
 * LevelBot::chooseTarget runs each finder in turn over one shared list, so a finder only appends
 * and leaves ranking and sight checks to the bot.
 */
#include "app/bot/BotTargets.h"

#include "app/bot/CreatureFinder.h"
#include "app/bot/HelicopterFinder.h"
#include "app/bot/VehicleTargets.h"
#include "damage/DamageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace app::bot {

using namespace platform;

namespace {

// The chest: the torso bone when the model has one, else a standing
// soldier's chest height above the root.
Vec3 chestOf(SceneObject& soldier) {
    // The offset is added in world axes, so it lifts the point straight up however the bone is
    // turned.
    if (Transform* spine = soldier.transform().findDeep("Spine1")) return spine->position() + Vec3{0, 0.15f, 0};
    return soldier.transform().position() + Vec3{0, 1.3f, 0};
}

}  // namespace

void TaggedSoldierFinder::find(Engine& engine, std::vector<BotTarget>& out) const {
    for (SceneObject* o : engine.findAllWithTag(tag_)) {
        if (!o->activeInHierarchy() || o->isPendingDestroy()) continue;
        // The "Enemy" tag is shared with CreatureFinder, so an object without this component is
        // passed over here.
        auto* damage = o->getComponent<game::DamageManager>();
        if (!damage || damage->isDead()) continue;
        out.push_back({Ref<SceneObject>(o), chestOf(*o), tag_, true});
    }
}

// List order gives no priority, because chooseTarget sorts by threat and then distance.
std::vector<std::unique_ptr<TargetFinder>> defaultTargetFinders() {
    std::vector<std::unique_ptr<TargetFinder>> finders;
    finders.push_back(std::make_unique<TaggedSoldierFinder>("Enemy"));
    finders.push_back(std::make_unique<TaggedSoldierFinder>("SpecialForce"));
    finders.push_back(std::make_unique<CreatureFinder>("Enemy"));
    finders.push_back(std::make_unique<VehicleFinder>("Vehicle"));
    finders.push_back(std::make_unique<VehicleFinder>("Rail"));
    finders.push_back(std::make_unique<HelicopterFinder>());
    return finders;
}

}  // namespace app::bot
