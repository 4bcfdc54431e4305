/*
 * Keeps overlapping flash copies at this object's pose: each frame spawns one and schedules its
 * removal, so at 60 frames a second about 12 exist at once.
 */
#include "weapons/MuzzelFlashPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace game {

void MuzzelFlashPlayer::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("fpsInputController", fpsInputController).field("muzzelFlash", muzzelFlash);
}

void MuzzelFlashPlayer::onFrame() {
    platform::SceneObject* flash =
        engine().spawn(*muzzelFlash, transform().position(), transform().rotation());
    engine().destroy(flash, kFlashSeconds);
}

}  // namespace game
