/*
 * Lists active helicopters as targets for rockets alone, ranked by threat above finders that leave
 * it at 0. No health is read: a helicopter counts until it is inactive or pending destruction.
 */
#include "app/bot/HelicopterFinder.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace app::bot {

using namespace platform;

namespace {

// The middle of the helicopter's own (solid) collider, else a little above
// its root.
Vec3 fuselageOf(SceneObject& heli) {
    // Trigger colliders are skipped so that their centre is not taken as the aim point.
    for (Collider* c : heli.getComponents<Collider>())
        if (!c->isTrigger) return c->transform().transformPoint(c->shape().center);
    return heli.transform().position() + Vec3{0, 1.5f, 0};
}

}  // namespace

void HelicopterFinder::find(Engine& engine, std::vector<BotTarget>& out) const {
    for (SceneObject* o : engine.findAllWithTag(kTag)) {
        if (!o->activeInHierarchy() || o->isPendingDestroy()) continue;
        BotTarget t{Ref<SceneObject>(o), fuselageOf(*o), kTag, false};
        t.rocketsOnly = true;
        t.threat = kThreat;
        out.push_back(std::move(t));
    }
}

}  // namespace app::bot
