#include "app/PauseKey.h"

#include "foundation/PauseStaticVar.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace app {
namespace {

// Calls `op` on the first live component of the scene that offers it.
bool callOnLevel(platform::Engine& engine, const char* op) {
    for (platform::SceneObject* o : engine.sceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && c->type().operations.find(op)) {
                c->callOperation(op);
                return true;
            }
    }
    return false;
}

}  // namespace

void togglePause(platform::Engine& engine) {
    if (game::PauseStaticVar::isPaused && callOnLevel(engine, "ResumeGame")) return;
    callOnLevel(engine, "PauseGame");
}

}  // namespace app
