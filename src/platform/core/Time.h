// Game time. Scaled time drives the game, its sequences and delayed calls;
// a time scale of 0 pauses them and the physics steps.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    // Scaled seconds since the engine started, as of the current frame.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Scaled length of this frame (the fixed step inside fixed-step calls).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // The longest frame the game sees; longer frames are cut to it.
    static constexpr float kMaxDeltaTime = 1.f / 3.f;

private:
    friend class Engine;
    double time_ = 0;
    double fixedTime_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.f;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace platform
