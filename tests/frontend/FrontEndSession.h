// The front end played headless, assembled as the program assembles it
// (every component type, every system, the shipped content), with a fresh
// store, a fixed seed and a fixed frame. The player acts through the
// screen only: a finger comes down on a control where it is drawn and is
// lifted a frame later.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSetup.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace frontend_test {

using namespace platform;

constexpr float kFrame = 1.f / 60.f;
constexpr int kFinger = 5;

class FrontEndSession : public ::testing::Test {
public:
    LogCapture log;

    // Starts the program's engine on `screen` with `store` (an in-memory one
    // when null) at `scene` ("" for the program's default start).
    void boot(const std::string& scene, Screen screen = {1280, 720}, std::unique_ptr<PrefStore> store = nullptr,
              bool startBrowser = false) {
        engine_.reset();
        Engine::resetStatics();  // program start
        engine_ = std::make_unique<Engine>(EngineConfig{7, screen});
        engine_->setPrefs(store ? std::move(store) : PrefStore::inMemory());
        app::SystemsConfig systems;
        systems.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
        systems.startBrowser = startBrowser;
        std::string error;
        ASSERT_TRUE(app::addGameSystems(*engine_, std::move(systems), error)) << error;
        ASSERT_TRUE(app::startFirstScene(*engine_, scene)) << "could not start " << scene;
    }
    // Ends the program without its final save (as a crash or a kill would).
    void shutDown() { engine_.reset(); }
    void TearDown() override { engine_.reset(); }

    Engine& engine() { return *engine_; }
    PrefStore& prefs() { return engine_->prefs(); }
    Services& services() { return engine_->system<Services>(); }
    AdService& ads() { return services().ads(); }
    std::string scene() { return engine_->activeSceneName(); }
    float masterVolume() { return AudioListener::volume(); }

    // ---- time --------------------------------------------------------------
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }

    // ---- what is on screen -------------------------------------------------
    // An object of the scene by its path of names from a root object
    // ("MenuCanvas/PanelMenu/Play"), active or not.
    SceneObject& object(std::string_view path) {
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (SceneObject* root : engine_->rootObjects()) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return *root;
            if (Transform* t = root->transform().find(path.substr(slash + 1))) return t->object();
        }
        throw MissingReference("no object " + std::string(path));
    }
    bool shown(std::string_view path) { return object(path).activeInHierarchy(); }
    std::string textOf(std::string_view path) { return object(path).getComponent<UIText>()->text; }
    Vec2 centreOf(std::string_view path) { return RectTransform::screenRectOf(object(path)).center(); }

    // ---- the player's finger ----------------------------------------------
    void tapAt(Vec2 screenPoint) {
        Input& input = engine_->system<Input>();
        input.pressTouch(kFinger, screenPoint);
        frames(1);
        input.releaseTouch(kFinger);
        frames(1);
    }
    void tap(std::string_view path) { tapAt(centreOf(path)); }
    // A tap on an immediate-GUI rect given as fractions of the screen.
    void tapFraction(float x, float y, float width, float height) {
        const Screen s = engine_->screen();
        const Vec2 guiCentre{(x + width * 0.5f) * s.width, (y + height * 0.5f) * s.height};
        tapAt({guiCentre.x, s.height - guiCentre.y});
    }
    // The `nth` control of the last GUI pass that shows `text`, or null.
    const GuiDrawCommand* drawnGui(std::string_view text, int nth = 0) {
        for (const GuiDrawCommand& c : engine_->system<Gui>().drawList())
            if (c.text == text && nth-- == 0) return &c;
        return nullptr;
    }
    // A tap on the immediate-GUI control that shows `text` (the `nth` of them).
    void pressGui(std::string_view text, int nth = 0) {
        const GuiDrawCommand* c = drawnGui(text, nth);
        ASSERT_NE(c, nullptr) << text;
        tapAt({c->rect.center().x, static_cast<float>(engine_->screen().height) - c->rect.center().y});
        frames(1);
    }
    // Drags the slider's handle to `fraction` of its track and lets go.
    void slide(std::string_view path, float fraction) {
        const Rect r = RectTransform::screenRectOf(object(path));
        Input& input = engine_->system<Input>();
        input.pressTouch(kFinger, r.center());
        frames(1);
        input.moveTouch(kFinger, {r.x + r.width * fraction, r.center().y});
        frames(1);
        input.releaseTouch(kFinger);
        frames(1);
    }

private:
    std::unique_ptr<Engine> engine_;
};

// A folder of its own for a test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("sniperpost-frontend-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace frontend_test
