// The self-removing effects: DesrtoyeBlodd removes its object 1 second after
// its first frame (later requests do not push that back); Destroy removes
// its object `lifetime` seconds after it wakes.
#pragma once

#include "platform/core/Component.h"

namespace game {

class DesrtoyeBlodd : public platform::Component {
public:
    static constexpr float kLifeTime = 1.f;
    void onFrame() override;

private:
    bool requested_ = false;
};

class Destroy : public platform::Component {
public:
    // ---- authored
    float lifetime = 2;  // seconds until the object is destroyed

    void describe(platform::Fields& f) override;
    void onWake() override;
};

}  // namespace game
