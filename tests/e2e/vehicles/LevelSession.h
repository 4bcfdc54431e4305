// A mission 3 or 4 level played headless, assembled as the program does it
// (every component type and system, the shipped content), with a fresh
// in-memory store that names rifle pack 1, a fixed seed and a fixed frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefStore.h"

namespace vehicle_levels {

using namespace platform;

constexpr uint64_t kSeed = 4711;
constexpr float kFrame = 1.f / 60.f;

class LevelSession : public ::testing::Test {
public:
    LogCapture log;
    Engine engine{EngineConfig{kSeed, Screen{1280, 720}}};
    SceneObject* player = nullptr;

    bool open(const std::string& scene) {
        Engine::resetStatics();
        engine.setPrefs(PrefStore::inMemory());
        engine.prefs().setInt("Player1", 1);
        app::SystemsConfig systems;
        systems.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
        std::string error;
        if (!app::addGameSystems(engine, std::move(systems), error)) {
            ADD_FAILURE() << error;
            return false;
        }
        if (!app::startFirstScene(engine, scene)) {
            ADD_FAILURE() << "scene " << scene << " did not start";
            return false;
        }
        frames(1);
        player = engine.find("Player");
        return player != nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // The level UI's object at `path` below the player (inactive ones too).
    SceneObject* ui(const std::string& path) const {
        Transform* t = player ? player->transform().find("LevelUI/" + path) : nullptr;
        return t ? &t->object() : nullptr;
    }
    bool shown(const std::string& panel) const {
        SceneObject* o = ui(panel);
        return o && o->activeInHierarchy();
    }
    // Presses OK on the instructions, as its button does.
    void dismissInstructions() {
        SceneObject* level = ui("");
        ASSERT_NE(level, nullptr);
        bool done = false;
        for (const auto& c : level->components())
            if (c->callOperation("OKInstruction")) {
                done = true;
                break;
            }
        ASSERT_TRUE(done) << "no controller took OKInstruction";
        frames(1);
    }
    // Runs until a result panel shows or `limit` seconds have passed; the
    // seconds it took.
    float playUntilResult(float limit) {
        int n = 0;
        const int most = static_cast<int>(limit / kFrame);
        while (n < most && !shown("GameOverPanel") && !shown("ClearPanel")) {
            engine.step(kFrame);
            ++n;
        }
        return n * kFrame;
    }
};

}  // namespace vehicle_levels
