// The range run by the level HUD ("RangeHud"), played headless and assembled
// as the program does (every component type, every system, the shipped
// content) on a screen of the size the test asks for, with a fresh
// in-memory store that names rifle pack 1.
//
// The player acts through the screen: taps at the centre of a HUD rect are
// a finger coming down there and lifting a frame later.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "missions/hud/GamePlay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"

namespace hud_test {

using namespace platform;

constexpr float kFrame = 1.f / 60.f;
constexpr int kTapFinger = 7;

class HudSession {
public:
    LogCapture log;
    Engine engine;

    HudSession(int width, int height, const std::string& scene = "RangeHud")
        : engine(EngineConfig{20251223, Screen{width, height}}) {
        Engine::resetStatics();
        engine.setPrefs(PrefStore::inMemory());
        engine.prefs().setInt("Player1", 1);
        app::SystemsConfig systems;
        systems.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
        std::string error;
        ok = app::addGameSystems(engine, std::move(systems), error) && app::startFirstScene(engine, scene);
        if (!ok) ADD_FAILURE() << "could not start " << scene << ": " << error;
    }
    bool ok = false;

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    game::GamePlay& hud() {
        auto* h = engine.findObjectOfType<game::GamePlay>();
        if (!h) throw MissingReference("the scene has no level HUD");
        return *h;
    }
    Gui& gui() { return engine.system<Gui>(); }
    RecordingAudioBackend& sounds() { return *engine.system<AudioSystem>().recording(); }
    float width() { return static_cast<float>(engine.screen().width); }
    float height() { return static_cast<float>(engine.screen().height); }

    // A finger down at the centre of `guiRect` (GUI pixels, top-left origin),
    // lifted a frame later; the GUI reports the click in the second frame.
    void tap(const Rect& guiRect) {
        Vec2 c = guiRect.center();
        Input& input = engine.system<Input>();
        input.pressTouch(kTapFinger, {c.x, height() - c.y});
        frames(1);
        input.releaseTouch(kTapFinger);
        frames(1);
    }

    // The last pass's command that drew `textureName`, or null.
    const GuiDrawCommand* drawn(const std::string& textureName) {
        const GuiDrawCommand* found = nullptr;
        for (const GuiDrawCommand& c : gui().drawList()) {
            const auto& t = c.texture ? c.texture : c.background;
            if (t && t->name == textureName) found = &c;
        }
        return found;
    }
    const GuiDrawCommand* label(const std::string& text) {
        for (const GuiDrawCommand& c : gui().drawList())
            if (c.kind == GuiDrawKind::Label && c.text == text) return &c;
        return nullptr;
    }
    // True when the scene at `index` was asked for: it runs now, or (not yet
    // authored) the engine said it could not start it.
    bool sceneRequested(int index) {
        const SceneEntry* entry = engine.scenes().at(index);
        if (!entry) return false;
        return engine.activeSceneIndex() == index ||
               log.contains("scene \"" + entry->name + "\" was not started");
    }
};

inline void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    constexpr float eps = 0.51f;
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.width, expected.width, eps) << what;
    EXPECT_NEAR(actual.height, expected.height, eps) << what;
}

}  // namespace hud_test
