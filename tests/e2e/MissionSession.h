// A mission level played headless in-process, assembled as the program
// does (every component, every system, the shipped content) from an empty
// store, with the level bot and the run's statistics when asked for.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "foundation/HitCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/RectTransform.h"

namespace mission_test {

using namespace platform;

constexpr float kFrame = 1.f / 60.f;
// Seconds a level may take: the briefing, the story and the 180 s timer.
constexpr double kLevelSeconds = 200;
// The mission timer's countdown.
constexpr double MyTimerSeconds = 180;

class MissionSession : public ::testing::Test {
public:
    LogCapture log;
    Engine engine{EngineConfig{20240611, Screen{1280, 720}}};
    app::bot::PlayStats* stats = nullptr;
    app::bot::LevelBot* bot = nullptr;

    void SetUp() override {
        Engine::resetStatics();
        engine.setPrefs(PrefStore::inMemory());
        app::SystemsConfig systems;
        systems.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
        std::string error;
        ASSERT_TRUE(app::addGameSystems(engine, std::move(systems), error)) << error;
    }

    void start(const std::string& scene, bool withBot = true) {
        ASSERT_TRUE(app::startFirstScene(engine, scene)) << ::testing::PrintToString(log.lines());
        stats = &engine.addSystem<app::bot::PlayStats>(engine);
        if (withBot) bot = &engine.addSystem<app::bot::LevelBot>(engine);
    }

    void frames(int n) { engine.runFrames(n, kFrame); }
    double now() { return engine.time().time(); }
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        double end = now() + maxSeconds;
        while (now() < end) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
    app::bot::Outcome outcome() { return app::bot::levelOutcome(engine); }
    bool playUntilDecided(double maxSeconds = kLevelSeconds) {
        return runUntil([&] { return outcome() != app::bot::Outcome::Running; }, maxSeconds);
    }
    std::string summary() { return stats->summaryLine(); }

    SceneObject& ui(const std::string& path) {
        SceneObject* player = engine.find("Player");
        if (!player) throw MissingReference("no Player");
        Transform* t = player->transform().find("LevelUI/" + path);
        if (!t) throw MissingReference("no LevelUI/" + path);
        return t->object();
    }
    bool shown(const std::string& path) { return ui(path).activeInHierarchy(); }
    // A person's tap on a retained-UI button.
    void tap(const std::string& path, int finger = 9) {
        Vec2 at = RectTransform::screenRectOf(ui(path)).center();
        auto& input = engine.system<Input>();
        input.pressTouch(finger, at);
        frames(1);
        input.releaseTouch(finger);
        frames(1);
    }
};

}  // namespace mission_test
