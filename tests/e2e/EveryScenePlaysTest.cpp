// Every scene the build lists as authored starts headless, as the program
// assembles it, and plays 300 frames without an error in the log. Scenes
// added to build.json are picked up as they are authored.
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
#include "platform/prefs/PrefStore.h"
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

}  // namespace
