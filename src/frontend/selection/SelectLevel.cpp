/*
 * Draws two buttons on each GUI pass and acts at once on the press that the same call reports.
 */
#include "frontend/selection/SelectLevel.h"

#include "foundation/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/prefs/PrefStore.h"

namespace game {

namespace GUI = platform::GUI;

void SelectLevel::click() {
    auto* source = object().getComponent<platform::AudioSource>();
    // A missing audio source shows up at the first press, not when the scene loads.
    if (!source) throw platform::MissingReference("SelectLevel needs an AudioSource on \"" + object().name() + "\"");
    source->PlayOneShot(buttonClick, 2);
}

void SelectLevel::onGui() {
    // Must come before the buttons, which take custom styles 0 and 10 from the current skin.
    GUI::setSkin(mySkin);
    if (GUI::Button(GUI::FractionRect(0.02f, 0.05f, 0.2f, 0.1f), "", GUI::skin().customStyle(0))) {
        click();
        engine().loadScene(engine().activeSceneIndex());
    }
    if (GUI::Button(GUI::FractionRect(0.02f, 0.23f, 0.12f, 0.1f), "", GUI::skin().customStyle(10))) {
        engine().prefs().deleteKey(keys::Coins);
        click();
    }
}

}  // namespace game
