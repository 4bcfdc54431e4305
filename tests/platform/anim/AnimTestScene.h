// A small headless scene for the clip-player tests: the shared
// headless engine and helpers to make clips.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/TestEngine.h"

namespace animtest {

constexpr float kFrame = 1.f / 60.f;

inline std::shared_ptr<platform::AnimationClip> makeClip(std::string name, float length,
                                                         platform::WrapMode wrap = platform::WrapMode::Default) {
    return std::make_shared<platform::AnimationClip>(std::move(name), length, wrap);
}

// A clip that moves `path` from y = from to y = to over its length.
inline std::shared_ptr<platform::AnimationClip> makeLift(std::string name, float length, platform::WrapMode wrap,
                                                         std::string path, float from, float to) {
    auto clip = makeClip(std::move(name), length, wrap);
    auto& curve = clip->curve(path);
    curve.position = {{0.f, {0, from, 0}}, {length, {0, to, 0}}};
    return clip;
}

struct AnimScene {
    testsupport::TestEngine engine;

    // Runs frames until `seconds` of game time have passed.
    void runSeconds(float seconds) { engine.runFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
};

}  // namespace animtest
