#include "enemies/vehicles/TranslateTanks.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

void TranslateTanks::describe(Fields& f) { f.field("other", other).field("cube", cube).field("speed", speed); }

void TranslateTanks::onFrame() {
    // A tank destroyed by a rocket leaves its rig with nothing to drive.
    if (!other || !cube) return;
    Transform& tank = other->transform();
    if (Vec3::distance(cube->transform().position(), tank.position()) <= kStopDistance) return;
    tank.translate(Vec3{0, 0, -1} * (speed * time().deltaTime()), Space::Self);
}

}  // namespace game
