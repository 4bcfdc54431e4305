// HitMarker: tells the player a shot landed on a soldier who is still
// standing: a small cross of marks around the screen centre for a moment and
// a short tick. A kill shows the game's own kill message instead. The player
// turns it off with the preference "HitMarker" (1 on, the default; 0 off).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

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

    // A soldier lost health and still has some. It is marked at the marker's
    // next frame if it is standing then: wounded and killed in one frame,
    // it has the kill message alone.
    void soldierWounded(DamageManager& soldier);

    // The marks are up (for tests and the HUD).
    bool shown() const { return left_ > 0.f; }
    int hitsMarked() const { return marked_; }

private:
    bool enabledByPlayer() const;

    // Since the last frame, usually none or one.
    std::vector<platform::Ref<DamageManager>> wounded_;
    float left_ = 0.f;
    int marked_ = 0;
    std::shared_ptr<platform::Texture> white_;
};

}  // namespace game
