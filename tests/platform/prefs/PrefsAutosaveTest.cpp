// The autosave while playing: changes reach the file within a second in one
// coalesced commit, frames with nothing changed write nothing, and pausing,
// a scene load or a shutdown request write at once. Failed saves are
// retried, less often the longer they keep failing.
#include <gtest/gtest.h>

#include "PrefTestFiles.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsAutosave.h"

namespace {

using platform::Engine;
using platform::PrefsAutosave;
using platform::PrefStore;
using prefs_test::RawDatabase;
using prefs_test::TempDir;

class PrefsAutosaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setPrefs(PrefStore::open(file));
        engine.scenes().add("Field", [](std::string&) { return platform::SceneBuild([](Engine&) {}); });
        ASSERT_TRUE(engine.startScene(0));
        observer = std::make_unique<RawDatabase>(file);
        commitsSeen = observer->queryInt("PRAGMA data_version");
    }
    // Frames of 1/60 s, the wall clock moving `seconds` per frame.
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            now += seconds;
            engine.step(1.f / 60.f);
        }
    }
    // Commits other connections made since the last call.
    long long newCommits() {
        long long version = observer->queryInt("PRAGMA data_version");
        long long commits = version != commitsSeen ? 1 : 0;  // data_version only says "changed"
        commitsSeen = version;
        return commits;
    }
    int storedInt(const char* key) {
        return static_cast<int>(observer->queryInt(std::string("SELECT ival FROM prefs WHERE key = '") + key + "'"));
    }

    TempDir dir;
    std::filesystem::path file = dir / "prefs.db";
    Engine engine;
    double now = 100.0;
    PrefsAutosave& autosave = engine.addSystem<PrefsAutosave>(engine, [this] { return now; });
    std::unique_ptr<RawDatabase> observer;
    long long commitsSeen = 0;
};

TEST_F(PrefsAutosaveTest, ChangesOfSeveralFramesGoOutInOneCommitWithinASecond) {
    frames(30);
    EXPECT_EQ(newCommits(), 0) << "frames that change nothing write nothing";

    // A coin every frame for a tenth of a second: still waiting to be coalesced.
    for (int coin = 1; coin <= 6; ++coin) {
        engine.prefs().setInt("CoinsTotal", coin * 10);
        frames(1);
    }
    EXPECT_EQ(newCommits(), 0);
    EXPECT_TRUE(engine.prefs().hasUnsavedChanges());

    // Within a second of the first change, everything is on disk in one go.
    double firstChange = now - 6.0 / 60.0;
    while (engine.prefs().hasUnsavedChanges() && now < firstChange + 1.0) frames(1);
    EXPECT_FALSE(engine.prefs().hasUnsavedChanges());
    EXPECT_LT(now - firstChange, 1.0);
    EXPECT_EQ(newCommits(), 1);
    EXPECT_EQ(storedInt("CoinsTotal"), 60);

    frames(120);
    EXPECT_EQ(newCommits(), 0);
}

TEST_F(PrefsAutosaveTest, PausingALoadAndAShutdownRequestSaveAtOnce) {
    // The time scale dropping to 0 is the pause of every level.
    engine.prefs().setInt("CoinsTotal", 10);
    engine.time().setTimeScale(0.f);
    frames(1, 0.0);
    EXPECT_EQ(newCommits(), 1);
    EXPECT_EQ(storedInt("CoinsTotal"), 10);
    engine.time().setTimeScale(1.f);

    // A pause flag of the game does the same.
    bool paused = false;
    autosave.addPauseSignal([&paused] { return paused; });
    engine.prefs().setInt("CoinsTotal", 20);
    paused = true;
    frames(1, 0.0);
    EXPECT_EQ(storedInt("CoinsTotal"), 20);

    // A scene load writes before the next scene starts.
    engine.prefs().setInt("CoinsTotal", 30);
    engine.loadScene(0);
    frames(1, 0.0);
    EXPECT_EQ(storedInt("CoinsTotal"), 30);

    // A shutdown request or a lost focus.
    engine.prefs().setInt("CoinsTotal", 40);
    EXPECT_TRUE(autosave.saveNow());
    EXPECT_EQ(storedInt("CoinsTotal"), 40);
}

TEST_F(PrefsAutosaveTest, AFailedSaveIsRetriedLessOftenUntilItGoesThrough) {
    platform::LogCapture log;
    engine.prefs().setInt("CoinsTotal", 50);
    engine.prefs().capFileGrowthForTesting(true);
    engine.prefs().setString("Notes", std::string(64 * 1024, 'n'));  // needs new pages: the full disk bites

    frames(60, 0.1);  // six seconds of trying
    EXPECT_TRUE(engine.prefs().hasUnsavedChanges());
    const int failures = autosave.failuresInARow();
    // Waits of 0.5, 1, 2 s... after the first try at 0.25 s: four tries fit.
    EXPECT_GE(failures, 3);
    EXPECT_LE(failures, 5);
    EXPECT_EQ(static_cast<int>(log.lines().size()), failures) << "one line per failed try";
    EXPECT_NE(storedInt("CoinsTotal"), 50) << "the file keeps its last good state";

    engine.prefs().capFileGrowthForTesting(false);
    frames(200, 0.1);
    EXPECT_FALSE(engine.prefs().hasUnsavedChanges());
    EXPECT_EQ(autosave.failuresInARow(), 0);
    EXPECT_EQ(storedInt("CoinsTotal"), 50);
}

}  // namespace
