// The main menu: coin balance, Play, Weapon, the settings panel with the two
// volume sliders, the privacy-policy panel, store pages and quit. Every
// button of its panels calls MenuButtons with the button's own name.
//
// The sliders are mirrored into "Sound" (the master volume the levels start
// with) and "Music" (the master volume while the menu is shown) on every
// frame, and follow a value another writer (the settings page on the
// settings panel) put in the store. They open at the stored values; the first time the menu opens on a
// fresh install it stores the sliders' authored values, so the first level
// is not silent.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace game {

class Menu : public platform::Component {
public:
    platform::Ref<platform::SceneObject> panelMenu;
    platform::Ref<platform::SceneObject> panelSettings;
    platform::Ref<platform::SceneObject> panelPolicy;
    platform::Ref<platform::UISlider> Sound;
    platform::Ref<platform::UISlider> Music;
    platform::Ref<platform::UIText> coinText;

    void describe(platform::Fields& f) override {
        f.field("panelMenu", panelMenu)
            .field("panelSettings", panelSettings)
            .field("panelPolicy", panelPolicy)
            .field("Sound", Sound)
            .field("Music", Music)
            .field("coinText", coinText);
    }
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;

    void MenuButtons(std::string name);
    void ads();
    void PP();

private:
    void loadStoredVolumes();
    void followStoredVolumes();

    // What the last frame wrote to "Sound" and "Music".
    bool mirrored_ = false;
    float mirroredSound_ = 0, mirroredMusic_ = 0;
};

}  // namespace game
