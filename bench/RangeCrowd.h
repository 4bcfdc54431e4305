// The crowd the range benchmarks play: the shipped range scene, assembled
// as the program assembles it, with `soldiers` extra riflemen copied from its
// first rifleman on a grid 300 m wide from 60 m out (one every 4 m, all
// facing the post), warmed up for `warmFrames` frames at 60 a second.
#pragma once

#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"

namespace bench {

constexpr float kFrame = 1.f / 60.f;

// Null when the range does not start; `error` then says why.
inline std::unique_ptr<platform::Engine> startRangeCrowd(int soldiers, int warmFrames, std::string& error) {
    using namespace platform;
    auto engine = std::make_unique<Engine>(EngineConfig{20240611, Screen{1280, 720}});
    Engine::resetStatics();
    engine->prefs().setInt("Player1", 1);
    app::SystemsConfig systems;
    systems.contentDir = app::findContentDir("");
    if (!app::addGameSystems(*engine, std::move(systems), error)) return nullptr;
    if (!app::startFirstScene(*engine, "Range")) {
        error = "the scene \"Range\" did not start";
        return nullptr;
    }
    SceneObject* rifleman = engine->find("Rifleman1");
    if (!rifleman) {
        error = "the range has no \"Rifleman1\" to copy";
        return nullptr;
    }
    const int perRow = 75;
    for (int i = 0; i < soldiers; ++i) {
        float x = -150.f + 4.f * static_cast<float>(i % perRow);
        float z = 60.f + 4.f * static_cast<float>(i / perRow);
        engine->spawn(*rifleman, {x, 0.05f, z}, Quat::euler(0, 180, 0));
    }
    engine->runFrames(warmFrames, kFrame);
    return engine;
}

}  // namespace bench
