// HitMarker: tells the player a shot landed on a soldier who is still
// standing: a small cross of marks around the screen centre for a moment and
// a short tick. A kill shows the game's own kill message instead. The player
// turns it off with the preference "HitMarker" (1 on, the default; 0 off).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class AudioClip;
class Texture;
}  // namespace platform

namespace game {

class DamageManager;

class HitMarker : public platform::Component {
public:
    std::shared_ptr<platform::AudioClip> tick;  // played on a hit that does not kill
    float showSeconds = 0.3f;                   // how long the marks stay
    float size = 14.f;                          // length of each mark, pixels at 720 lines

    void describe(platform::Fields& f) override;
    void onFrame() override;
    void onGui() override;

    // The marks are up (for tests and the HUD).
    bool shown() const { return left_ > 0.f; }
    int hitsMarked() const { return marked_; }

private:
    bool wounded();
    bool enabledByPlayer() const;

    // Each soldier's health as last seen, in the order they were found; the
    // lists are kept from frame to frame so no frame allocates.
    struct SeenHealth {
        const DamageManager* soldier;
        int hp;
    };
    std::vector<SeenHealth> lastHp_;
    std::vector<SeenHealth> seenNow_;
    std::vector<SeenHealth> sortedLast_;
    float left_ = 0.f;
    int marked_ = 0;
    std::shared_ptr<platform::Texture> white_;
};

}  // namespace game
