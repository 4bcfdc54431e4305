// The shared headless engine for tests: the engine's standard systems, the
// same set the game runs (input, physics, animation, recorded sound, the
// null renderer, both GUIs, services), in the frame order their phases give.
//
//   TestEngine engine;                                   // 1280x720, seed 1
//   TestEngine engine{{.seed = 7, .screen = {800, 600}}};
//   engine.input().beginTouch(...);  engine.frames(30);
//   engine.sounds().played(...);     engine.physics().raycast(...);
//
// It is an Engine, so everything a scene does works on it directly. A test
// that checks one system added late (after its objects exist) or without
// the others builds a plain Engine instead. Game tests register the game's
// components themselves (app::registerAllComponents()).
#pragma once

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/services/Services.h"
#include "platform/setup/StandardSystems.h"
#include "platform/ui/UiSystem.h"

namespace testsupport {

struct TestEngineConfig {
    uint64_t seed = 1;
    platform::Screen screen{};
    platform::ServiceSettings services{};
};

class TestEngine : public platform::Engine {
public:
    explicit TestEngine(TestEngineConfig config = {});

    platform::Input& input() { return system<platform::Input>(); }
    platform::PhysicsWorld& physics() { return system<platform::PhysicsWorld>(); }
    platform::AnimationSystem& animation() { return system<platform::AnimationSystem>(); }
    platform::AudioSystem& audio() { return system<platform::AudioSystem>(); }
    // What the frames played.
    platform::RecordingAudioBackend& sounds() { return *audio().recording(); }
    platform::Renderer& renderer() { return system<platform::Renderer>(); }
    platform::Gui& gui() { return system<platform::Gui>(); }
    platform::UiSystem& ui() { return system<platform::UiSystem>(); }
    platform::Services& services() { return system<platform::Services>(); }

    // `n` frames of `dt` seconds.
    void frames(int n, float dt = 1.f / 60.f) { runFrames(n, dt); }
};

}  // namespace testsupport
