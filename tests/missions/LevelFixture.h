// A mission level played headless: the game's own systems and content, with
// small test scenes held in memory next to the shipped content folder. A
// scene is written as a list of objects around one of the level rigs
// (content/templates/Mission*Rig.json), so the controllers, screens and
// panels the tests drive are the ones the levels ship with.
//
// The player acts through the screen: taps on the level's buttons go in as
// touches at the buttons' places.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Renderer.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"

namespace missions_test {

using namespace platform;

constexpr float kFrame = 1.f / 60.f;
constexpr int kButtonFinger = 7;

// The content folder with some files replaced or added in memory.
class OverlayFiles : public ContentFiles {
public:
    explicit OverlayFiles(std::filesystem::path root) : disk_(std::move(root)) {}
    void put(std::string path, std::string text) { memory_.put(std::move(path), std::move(text)); }
    std::optional<std::string> read(const std::string& path) const override {
        if (auto t = memory_.read(path)) return t;
        return disk_.read(path);
    }
    std::vector<std::string> list(const std::string& folder) const override {
        auto out = disk_.list(folder);
        for (auto& p : memory_.list(folder)) out.push_back(p);
        return out;
    }

private:
    DirectoryFiles disk_;
    MemoryFiles memory_;
};

class LevelFixture : public ::testing::Test {
public:
    LogCapture log;
    Engine engine{EngineConfig{11, Screen{1280, 720}}};
    std::shared_ptr<OverlayFiles> files =
        std::make_shared<OverlayFiles>(std::filesystem::path(SNIPER_SOURCE_DIR) / "content");

    void SetUp() override {
        Engine::resetStatics();
        engine.setPrefs(PrefStore::inMemory());
        engine.prefs().setInt("Player1", 1);
        // One extra scene beyond the catalogue: a level none of the rules name.
        std::string build = *files->read("build.json");
        std::string range = R"({"name": "Range")";
        build.replace(build.find(range), 0, R"({"name": "Outpost", "file": "scenes/Outpost.json", "role": "test"},
    )");
        files->put("build.json", build);
        // Stand-ins for the front end, so the level tests see where a
        // button leads without depending on the menus.
        for (const char* frontEnd : {"Logo", "Menu", "SelectScene", "SelectGunNew"})
            author(frontEnd, R"([{"name": "FrontEndStandIn"}])");
    }

    // The scene `name` as `objects` (the text of a scene file).
    void author(const std::string& name, const std::string& objects) { files->put("scenes/" + name + ".json", objects); }

    // Builds the engine as the program does and starts `scene`.
    void start(const std::string& scene) {
        app::registerAllComponents();
        engine.addSystem<Input>();
        engine.addSystem<PhysicsWorld>(engine);
        engine.addSystem<AnimationSystem>(engine);
        engine.addSystem<AudioSystem>(engine, nullptr);
        engine.addSystem<Renderer>(engine);
        engine.addSystem<Gui>(engine);
        engine.addSystem<UiSystem>(engine);
        auto& content = engine.addSystem<ContentSystem>(files, app::gameAssetKinds());
        std::string error;
        ASSERT_TRUE(content.installBuild(engine, error)) << error;
        engine.addSystem<Services>(engine);
        ASSERT_TRUE(engine.startScene(scene)) << ::testing::PrintToString(log.lines());
    }

    void frames(int n) { engine.runFrames(n, kFrame); }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    const std::string& scene() { return engine.activeSceneName(); }

    // An object of the level by its path from a root ("Player/LevelUI/PausePanel").
    SceneObject& at(const std::string& path) {
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (SceneObject* r : engine.rootObjects()) {
            if (r->name() != rootName || r->isPendingDestroy()) continue;
            if (slash == std::string::npos) return *r;
            if (Transform* t = r->transform().find(path.substr(slash + 1))) return t->object();
        }
        throw MissingReference("no object " + path);
    }
    SceneObject& ui(const std::string& path) { return at("Player/LevelUI/" + path); }
    bool shown(const std::string& uiPath) { return ui(uiPath).activeInHierarchy(); }
    std::string text(const std::string& uiPath) { return ui(uiPath).getComponent<UIText>()->text; }

    template <class T>
    T& level() {
        auto* c = ui("").getComponent<T>();
        if (!c) throw MissingReference("the level UI has no such component");
        return *c;
    }

    // A finger taps the middle of the button at `uiPath`.
    void tap(const std::string& uiPath) {
        Vec2 centre = RectTransform::screenRectOf(ui(uiPath)).center();
        auto& input = engine.system<Input>();
        input.pressTouch(kButtonFinger, centre);
        frames(1);
        input.releaseTouch(kButtonFinger);
        frames(1);
    }

    int adverts(AdRequestKind kind) { return engine.system<Services>().ads().count(kind); }
    int panelAdverts() { return adverts(AdRequestKind::PanelAdvert); }
};

// A level scene: flat ground, the rig `rig` named "Player" with `overrides`
// (the JSON text of a template use's "overrides" map), and `more` objects.
inline std::string levelScene(const std::string& rig, const std::string& overrides = "{}",
                              const std::string& more = "") {
    return R"([
  {"name": "Ground", "tag": "terrain", "components": [{"type": "BoxCollider", "fields": {"size": [400, 0.2, 400]}}]},
  {"template": ")" +
           rig + R"(", "name": "Player", "transform": {"position": [0, 0.2, 0]}, "overrides": )" + overrides + "}" +
           (more.empty() ? "" : ",\n" + more) + "\n]";
}

}  // namespace missions_test
