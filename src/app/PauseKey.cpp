#include "app/PauseKey.h"

#include "foundation/PauseStaticVar.h"
#include "frontend/settings/SettingsPage.h"
#include "missions/hud/GamePlay.h"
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

// A settings page that is up takes the key: it cancels a key being bound,
// or goes back to where the page was opened from.
bool settingsPageTakesEscape(platform::Engine& engine) {
    for (game::SettingsPage* page : engine.findObjectsOfType<game::SettingsPage>())
        if (page->shown()) {
            page->escape();
            return true;
        }
    return false;
}

// The HUD levels keep their pause in the HUD's own flag, the others in the
// shared one.
bool levelPaused() { return game::PauseStaticVar::isPaused || game::GamePlay::isPause; }

}  // namespace

void togglePause(platform::Engine& engine) {
    if (settingsPageTakesEscape(engine)) return;
    if (levelPaused() && callOnLevel(engine, "ResumeGame")) return;
    callOnLevel(engine, "PauseGame");
}

}  // namespace app
