#include "app/bot/CreatureFinder.h"

#include "damage/Status.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace app::bot {

using namespace platform;

namespace {

// The centre of the body's collider when the model has a "Body", else a
// creature's shoulder height above its root.
Vec3 bodyOf(SceneObject& creature) {
    if (Transform* body = creature.transform().findDeep("Body"))
        if (auto* c = body->object().getComponent<Collider>()) return c->transform().transformPoint(c->shape().center);
    return creature.transform().position() + Vec3{0, 0.8f, 0};
}

}  // namespace

void CreatureFinder::find(Engine& engine, std::vector<BotTarget>& out) const {
    for (SceneObject* o : engine.findAllWithTag(tag_)) {
        if (!o->activeInHierarchy() || o->isPendingDestroy()) continue;
        auto* status = o->getComponent<game::Status>();
        if (!status || status->isDead()) continue;
        out.push_back({Ref<SceneObject>(o), bodyOf(*o), "Creature", false});
    }
}

}  // namespace app::bot
