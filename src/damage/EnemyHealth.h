// EnemyHealth: the wounded marker over a creature. A creature dies on the
// second hit of its Hit_Body receiver; between the first and the second the
// marker hangs 70 pixels above the creature on screen: its fill, then its
// frame over it.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace game {

class Hit_Body;

class EnemyHealth : public platform::Component {
public:
    platform::Ref<Hit_Body> hitboddy;  // the receiver whose hits drive the marker
    int maxHealth = 100;
    int curHealth = 100;
    std::shared_ptr<platform::Texture> clockBG;  // frame (clear inside)
    std::shared_ptr<platform::Texture> clockFG;  // fill
    platform::Vec3 screenPosition{};             // where the marker was last put (GUI pixels)
    float healthBarLength = 0;

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onGui() override;
    void AddjustCurrentHealth(int adj);

    platform::Rect fillRect() const;
    platform::Rect frameRect() const;
};

}  // namespace game
