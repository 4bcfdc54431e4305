/*
 * Lists live creatures tagged "Enemy" by reading their Status, with a fixed-height aim point as
 * fallback.
 */
#include "app/bot/CreatureTargets.h"

#include "damage/Status.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace app::bot {

using namespace platform;

namespace {

// The creature's "Body" part when it has one, else a beast's shoulder height.
Vec3 bodyOf(SceneObject& creature) {
    // This uses the part's own position, not a collider centre; without the part, a root at height
    // 2 gives an aim height of 2.8.
    if (Transform* body = creature.transform().find("Body")) return body->position();
    return creature.transform().position() + Vec3{0, 0.8f, 0};
}

}  // namespace

void CreatureFinder::find(Engine& engine, std::vector<BotTarget>& out) const {
    for (SceneObject* o : engine.findAllWithTag("Enemy")) {
        if (!o->activeInHierarchy() || o->isPendingDestroy()) continue;
        auto* status = o->getComponent<game::Status>();
        if (!status || status->isDead()) continue;
        // The final false is grenadeWorthy, so creatures do not count as worth a grenade.
        out.push_back({Ref<SceneObject>(o), bodyOf(*o), "Creature", false});
    }
}

}  // namespace app::bot
