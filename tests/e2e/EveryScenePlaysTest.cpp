// Every scene the build lists as authored starts headless, as the program
// assembles it, and plays 300 frames without an error in the log; and what
// it shows, its panels too, reads whole on any screen shape. Scenes added to
// build.json are picked up as they are authored.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/GameSetup.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/Problems.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "weapons/GunHanddle.h"

namespace {

using namespace platform;

const std::string kContentDir = std::string(SNIPER_SOURCE_DIR) + "/content";

std::vector<SceneListing> authoredScenes() {
    DirectoryFiles files(kContentDir);
    Problems problems;
    auto manifest = readBuildManifest(files, problems);
    EXPECT_TRUE(manifest) << problems.summary();
    std::vector<SceneListing> out;
    if (manifest)
        for (const SceneListing& s : manifest->scenes)
            if (!s.pending) out.push_back(s);
    return out;
}

// The errors written while it lives (the game's other lines are dropped).
class ErrorLog {
public:
    ErrorLog()
        : id_(Log::pushSink([this](LogLevel level, std::string_view line) {
              if (level == LogLevel::Error) errors_.emplace_back(line);
          })) {}
    ~ErrorLog() { Log::popSink(id_); }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::vector<std::string> errors_;
    int id_;
};

TEST(EveryScene, EachAuthoredSceneStartsAndPlaysThreeHundredFramesWithoutAnError) {
    const auto scenes = authoredScenes();
    ASSERT_FALSE(scenes.empty()) << "build.json lists no authored scene";
    for (const SceneListing& scene : scenes) {
        SCOPED_TRACE(scene.name);
        ErrorLog log;
        Engine::resetStatics();
        Engine engine{EngineConfig{7, Screen{1280, 720}}};
        engine.setPrefs(PrefStore::inMemory());
        app::SystemsConfig systems;
        systems.contentDir = kContentDir;
        std::string error;
        ASSERT_TRUE(app::addGameSystems(engine, std::move(systems), error)) << error;
        if (!engine.startScene(scene.name)) {
            ADD_FAILURE() << scene.name << " does not start: " << (log.errors().empty() ? "" : log.errors().front());
            continue;
        }
        engine.runFrames(300);
        EXPECT_TRUE(log.errors().empty()) << scene.name << ": " << log.errors().front();
        // A player who opens a level straight away (a fresh store, no menu
        // visit) still holds a rifle.
        if (SceneObject* player = engine.find("Player")) {
            if (auto* handle = player->getComponent<game::GunHanddle>()) {
                EXPECT_TRUE(handle->CurrentGun) << scene.name << ": a fresh player has no rifle";
            }
        }
    }
    Engine::resetStatics();
}

// What a player first sees of each scene (its panels, briefing, story, HUD),
// and every panel of its retained UI, stays on the screen on a 4:3 and a
// 5:4 tablet and on a 21:9 phone, as it does at 16:9: no line of text runs
// off an edge.
TEST(EveryScene, NoTextItShowsRunsOffAScreenOfAnyShape) {
    const auto scenes = authoredScenes();
    for (Screen screen : {Screen{1024, 768}, Screen{1280, 1024}, Screen{2520, 1080}}) {
        const Rect edges{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
        auto onScreen = [&](const Rect& b) {
            return b.x >= edges.x - 1 && b.xMax() <= edges.xMax() + 1 && b.y >= edges.y - 1 && b.yMax() <= edges.yMax() + 1;
        };
        for (const SceneListing& scene : scenes) {
            SCOPED_TRACE(scene.name + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
            Engine::resetStatics();
            Engine engine{EngineConfig{7, screen}};
            engine.setPrefs(PrefStore::inMemory());
            app::SystemsConfig systems;
            systems.contentDir = kContentDir;
            std::string error;
            ASSERT_TRUE(app::addGameSystems(engine, std::move(systems), error)) << error;
            ASSERT_TRUE(engine.startScene(scene.name));
            engine.runFrames(240);  // a story has typed itself out by now
            auto expectTextsOnScreen = [&](const char* when) {
                for (const UiDrawCommand& d : engine.system<UiSystem>().drawList()) {
                    if (d.kind == UiDrawCommand::Kind::Text && !d.text.empty()) {
                        EXPECT_TRUE(onScreen(d.layout.bounds)) << when << ": \"" << d.text << "\" (" << d.objectName << ")";
                    }
                }
                for (const GuiDrawCommand& d : engine.system<Gui>().drawList()) {
                    if (!d.text.empty() && d.textLayout.bounds.width > 0) {
                        EXPECT_TRUE(onScreen(d.textLayout.bounds)) << when << ": \"" << d.text << "\"";
                    }
                }
            };
            expectTextsOnScreen("first shown");
            // Then every panel its canvases hold (pause, settings, clear and
            // game-over screens), all shown at once: each must fit alone.
            for (SceneObject* o : engine.sceneObjects())
                if (o->getComponent<Canvas>())
                    for (Transform* panel : o->transform().children()) panel->object().setActive(true);
            engine.runFrames(2);
            expectTextsOnScreen("every panel shown");
        }
    }
    Engine::resetStatics();
}

}  // namespace
