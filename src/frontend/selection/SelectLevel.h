// A small immediate-mode overlay of the level selection: a button that
// reloads the running scene and one that deletes the stored running coin
// count of the levels ("Coins"), each with a click. It needs an audio
// source on its own object for the clicks.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/gui/GuiStyle.h"
#include "platform/render/Texture.h"

namespace game {

class SelectLevel : public platform::Component {
public:
    std::shared_ptr<platform::Texture> levelImg;  // authored; not drawn
    std::shared_ptr<platform::GUISkin> mySkin;
    std::shared_ptr<platform::AudioClip> buttonClick;

    void describe(platform::Fields& f) override {
        f.field("levelImg", levelImg).field("mySkin", mySkin).field("buttonClick", buttonClick);
    }
    void onGui() override;

private:
    void click();
};

}  // namespace game
