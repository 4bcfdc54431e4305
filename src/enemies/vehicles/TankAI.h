// TankAI: a tank that shells the player on a timer. Every shot hits: it costs
// the player `healthDecrease` at once; the shell it spawns is only for show.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class TankAI : public platform::Component {
public:
    platform::Ref<platform::SceneObject> rocket;      // shell template
    platform::Ref<platform::SceneObject> projectile;  // the shell fired last
    std::shared_ptr<platform::AudioClip> bumbThrougSound;
    bool through = true;  // ready to fire
    float time = 7.f;     // seconds between shots, game time
    float healthDecrease = 0.f;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onFrame() override;

    void setBool();

private:
    platform::Sequence reload();
};

}  // namespace game
