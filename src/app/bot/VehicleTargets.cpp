#include "app/bot/VehicleTargets.h"

#include "missions/rail/CurrentTrainHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace app::bot {

using namespace platform;

namespace {

// The middle of the first car's panels when there are panels ("Panels0"),
// else of the root's own box.
Vec3 aimPointOf(SceneObject& vehicle) {
    Transform& t = vehicle.transform();
    SceneObject* part = &vehicle;
    if (Transform* lead = t.find("Panels0")) part = &lead->object();
    if (auto* box = part->getComponent<BoxCollider>()) return part->transform().transformPoint(box->center);
    return t.position() + Vec3{0, 1.5f, 0};
}

}  // namespace

void VehicleFinder::find(Engine& engine, std::vector<BotTarget>& out) const {
    for (SceneObject* o : engine.findAllWithTag(tag_)) {
        if (!o->activeInHierarchy() || o->isPendingDestroy()) continue;
        if (auto* health = o->getComponent<game::CurrentTrainHealth>(); health && !health->isFire) continue;
        out.push_back({Ref<SceneObject>(o), aimPointOf(*o), tag_, false});
    }
}

}  // namespace app::bot
