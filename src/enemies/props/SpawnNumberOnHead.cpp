#include "enemies/props/SpawnNumberOnHead.h"

#include "enemies/infantry/Spawn.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace game {

void SpawnNumberOnHead::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("sprites", sprites).field("img", img).field("player", player);
}

// A count beyond the list keeps the badge's own picture: the list is meant
// to cover every count a level can reach.
void SpawnNumberOnHead::onWake() {
    size_t index = static_cast<size_t>(Spawn::SpawnCounter);
    if (img && Spawn::SpawnCounter >= 0 && index < sprites.size()) img->sprite = sprites[index];
    platform::SceneObject* found = engine().findWithTag("Player");
    player = found ? &found->transform() : nullptr;
}

void SpawnNumberOnHead::onFrame() {
    if (!player) return;
    platform::Vec3 toPlayer = player->position() - transform().position();
    if (toPlayer.sqrLength() > 1e-8f) transform().setRotation(platform::Quat::lookRotation(toPlayer));
}

}  // namespace game
