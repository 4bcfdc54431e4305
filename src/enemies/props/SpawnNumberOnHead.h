// SpawnNumberOnHead: a number badge over a spawned soldier's head. It shows
// the picture for the wave count at the moment the soldier appeared and
// keeps facing the player.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIImage.h"

namespace game {

class SpawnNumberOnHead : public platform::Component {
public:
    // ---- authored
    std::vector<std::shared_ptr<platform::Texture>> sprites;  // number pictures, by spawn count
    platform::Ref<platform::UIImage> img;                     // the badge
    platform::Ref<platform::Transform> player;                // found when it wakes

    void describe(platform::Fields& f) override;
    void onWake() override;
    void onFrame() override;
};

}  // namespace game
