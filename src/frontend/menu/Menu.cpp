/*
 * Runs the main menu: its volume sliders, coin total, panels and buttons. onStart brings the store
 * and the sliders into line; after that each frame takes up volumes changed in the store, writes
 * the sliders back and applies the music volume to the listener. Buttons reach MenuButtons by
 * name, and it loads scenes, swaps panels, opens web pages or asks to quit.
 */
#include "frontend/menu/Menu.h"

#include "foundation/CoinsHandler.h"
#include "foundation/PrefKeys.h"
#include "frontend/share/WebPages.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Services.h"

namespace game {

using platform::Services;

void Menu::operations(platform::Operations& ops) {
    ops.add("MenuButtons", &Menu::MenuButtons);
    ops.add("ads", &Menu::ads);
    ops.add("PP", &Menu::PP);
}

// A volume the player never set is stored as the slider's authored value;
// one the player set is shown on the slider again.
void Menu::loadStoredVolumes() {
    auto& prefs = engine().prefs();
    for (auto [slider, key] : {std::pair{Sound.get(), keys::Sound}, std::pair{Music.get(), keys::Music}}) {
        if (!slider) continue;
        if (!prefs.hasKey(key)) {
            prefs.setFloat(key, slider->value());
            prefs.save();
        }
        slider->setValueWithoutNotify(prefs.getFloat(key));
    }
}

void Menu::onStart() {
    // Must come before the listener volume is set below, since it stores a first Music value when
    // none exists.
    loadStoredVolumes();
    Services::current().ads().showBanner();
    platform::AudioListener::setVolume(engine().prefs().getFloat(keys::Music));
    coinText->text = std::to_string(CoinsHandler::getCoins());
}

// The settings page sets the volumes in the store; the sliders take up
// what it set, so the mirroring below does not undo it.
void Menu::followStoredVolumes() {
    auto& prefs = engine().prefs();
    // A store value that differs from the last mirrored one was changed elsewhere. If 0.8 was
    // mirrored and the store now holds 0.3, the slider moves to 0.3; if only the slider moved, the
    // store still holds 0.8 and the slider wins.
    if (prefs.getFloat(keys::Sound) != mirroredSound_) Sound->setValueWithoutNotify(prefs.getFloat(keys::Sound));
    if (prefs.getFloat(keys::Music) != mirroredMusic_) Music->setValueWithoutNotify(prefs.getFloat(keys::Music));
}

void Menu::onFrame() {
    auto& prefs = engine().prefs();
    // Skipped on the first frame, when there is no mirrored value to compare with yet.
    if (mirrored_) followStoredVolumes();
    prefs.setFloat(keys::Sound, Sound->value());
    prefs.setFloat(keys::Music, Music->value());
    // Read back from the store rather than the slider, so that any rounding in the store is not
    // taken for an outside change next frame.
    mirroredSound_ = prefs.getFloat(keys::Sound);
    mirroredMusic_ = prefs.getFloat(keys::Music);
    mirrored_ = true;
    platform::AudioListener::setVolume(prefs.getFloat(keys::Music));
}

// The names must match the text the buttons pass, letter for letter; a name not listed does
// nothing.
void Menu::MenuButtons(std::string name) {
    auto advert = [] { Services::current().ads().ShowPanelAdvert(); };
    if (name == "Play") {
        advert();
        engine().prefs().setInt(keys::Player1, 1);
        engine().loadScene("SelectScene");
    } else if (name == "Weapon") {
        advert();
        engine().loadScene("SelectGunNew");
    } else if (name == "Setting") {
        advert();
        panelMenu->setActive(false);
        panelSettings->setActive(true);
    } else if (name == "Policy") {
        panelMenu->setActive(false);
        panelPolicy->setActive(true);
    } else if (name == "OK") {
        advert();
        // OK serves both the settings and the policy panel, so it hides both whichever was open.
        panelMenu->setActive(true);
        panelSettings->setActive(false);
        panelPolicy->setActive(false);
        // The volumes the player just set outlive a crash.
        engine().prefs().save();
    } else if (name == "Quite") {
        advert();
        Services::current().app().requestQuit();
    } else if (name == "More") {
        web::open(web::publisherPage());
    } else if (name == "Rate") {
        web::open(web::gamePage());
    }
}

void Menu::ads() { Services::current().ads().ShowPanelAdvert(); }

void Menu::PP() { web::open(web::privacyPolicyPage()); }

}  // namespace game
