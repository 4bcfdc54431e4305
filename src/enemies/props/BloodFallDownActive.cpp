/*
 * Compares the receiver's hit count with 2 on each frame and, while it matches, applies the blood,
 * mesh and capsule changes again; repeating them changes nothing further.
 */
#include "enemies/props/BloodFallDownActive.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void BloodFallDownActive::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("hitCheck", hitCheck).field("blood", blood);
}

void BloodFallDownActive::onFrame() {
    if (!hitCheck || hitCheck->i != 2) return;
    if (blood) blood->setActive(true);
    for (auto* mesh : object().getComponentsInChildren<platform::MeshRenderer>()) {
        // Unskinned meshes are passed over, and the loop ends at the first skinned one, so further
        // skinned meshes stay visible.
        if (!mesh->skinned) continue;
        mesh->setEnabled(false);
        break;
    }
    if (auto* capsule = getComponent<platform::CapsuleCollider>()) capsule->radius = 0;
}

}  // namespace game
