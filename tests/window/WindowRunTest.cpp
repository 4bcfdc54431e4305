// The window's run: hidden (off-screen) runs of a set number of frames,
// screenshots, recordings and their replay, and the Escape action.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Window.h"
#include "support/TestEngine.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

bool glAvailable(std::string& why) {
    ContextOptions o;
    o.visible = false;
    return GlContext::open(o, why) != nullptr;
}

class WindowRun : public ::testing::Test {
protected:
    fs::path dir;
    testsupport::TestEngine engine{{.seed = 3, .screen = {200, 150}}};
    Input* input = nullptr;

    void SetUp() override {
        std::string why;
        if (!glAvailable(why)) GTEST_SKIP() << "no GL context: " << why;
        dir = fs::temp_directory_path() / ("sniper_window_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        input = &engine.input();
        engine.createObject("View").addComponent<Camera>()->transform().setPosition({0, 0, -5});
        engine.createObject("Box").addComponent<MeshRenderer>()->color = Color::red();
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    WindowOptions hidden(int frames) {
        WindowOptions o;
        o.hidden = true;
        o.width = 160;
        o.height = 120;
        o.frames = frames;
        o.samples = 0;
        return o;
    }
};

TEST_F(WindowRun, AHiddenRunStepsItsFramesAtTheWindowSizeAndWritesTheScreenshot) {
    WindowOptions o = hidden(5);
    o.screenshot = (dir / "shot.png").string();
    ASSERT_EQ(runWindow(engine, o), 0);
    EXPECT_EQ(engine.time().frameCount(), 5u);
    EXPECT_EQ(engine.screen().width, 160);
    EXPECT_EQ(engine.screen().height, 120);
    EXPECT_NEAR(engine.time().time(), 5.0 / 60.0, 1e-6) << "fixed steps of 1/fps";
    std::string error;
    auto png = readPng(o.screenshot, error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), 160);
    EXPECT_EQ(png->height(), 120);
    Color centre = png->pixel(80, 60);
    EXPECT_GT(centre.r, 0.4f);
    EXPECT_LT(centre.g, 0.15f);
    EXPECT_EQ(Renderer::of(engine)->backend(), nullptr) << "the back end is gone with the window";
}

TEST_F(WindowRun, AReplayFeedsTheRecordedEventsAndEscapeRunsTheAction) {
    InputScript script;
    script.add(2, InputEvent::keyDown("w"));
    script.add(4, InputEvent::keyDown("escape"));
    script.add(5, InputEvent::keyUp("escape"));
    script.add(6, InputEvent::touchDown(1, {40, 30}));
    std::string error;
    ASSERT_TRUE(script.save((dir / "run.txt").string(), error)) << error;

    std::vector<uint64_t> escapes;
    WindowOptions o = hidden(8);
    o.replay = (dir / "run.txt").string();
    o.record = (dir / "again.txt").string();
    o.onEscape = [&] { escapes.push_back(engine.time().frameCount()); };
    ASSERT_EQ(runWindow(engine, o), 0);
    EXPECT_EQ(escapes, (std::vector<uint64_t>{4}));
    EXPECT_TRUE(input->getKey("w"));

    // The recording of the replayed run is the same script again.
    auto again = InputScript::load(o.record, error);
    ASSERT_TRUE(again) << error;
    ASSERT_EQ(again->events.size(), script.events.size());
    for (size_t i = 0; i < script.events.size(); ++i) {
        EXPECT_EQ(again->events[i].frame, script.events[i].frame);
        EXPECT_EQ(again->events[i].input, script.events[i].input);
    }
}

TEST_F(WindowRun, ABadReplayFileStopsTheRunWithItsName) {
    std::ofstream(dir / "bad.txt") << "3 key-sideways q\n";
    WindowOptions o = hidden(3);
    o.replay = (dir / "bad.txt").string();
    LogCapture log;
    EXPECT_EQ(runWindow(engine, o), 1);
    EXPECT_EQ(engine.time().frameCount(), 0u);
    EXPECT_TRUE(log.contains("bad.txt:1"));
}

TEST_F(WindowRun, RenderToPngDrawsAnyEngine) {
    std::string error;
    auto bytes = renderToPng(engine, 2, 1.f / 60, error);
    ASSERT_FALSE(bytes.empty()) << error;
    auto image = decodePng(bytes, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 200);
    EXPECT_EQ(image->height(), 150);
    EXPECT_GT(image->pixel(100, 75).r, 0.4f);
}

TEST(PngFile, ImagesSurviveARoundTrip) {
    Texture t(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) t.setPixel(x, y, {x / 6.f, y / 4.f, 0.5f, (x + y) % 2 ? 1.f : 0.25f});
    std::string error;
    auto bytes = encodePng(t, error);
    ASSERT_FALSE(bytes.empty()) << error;
    auto back = decodePng(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels(), t.pixels());
    EXPECT_FALSE(decodePng({1, 2, 3, 4}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writePng(t, "/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

// The settings page's full-screen choice: the window follows the stored
// "FullScreen" in the frame after it changes (with a display; without one
// the visible run cannot open, as above).
class FullScreenAtFrame : public EngineSystem {
public:
    FullScreenAtFrame(Engine& engine, uint64_t frame) : engine_(engine), frame_(frame) {}
    SystemPhase phase() const override { return SystemPhase::Logic; }
    void beginFrame() override {
        if (engine_.time().frameCount() == frame_) engine_.prefs().setInt("FullScreen", 1);
        lastWidth_ = engine_.screen().width;
    }
    int lastWidth_ = 0;

private:
    Engine& engine_;
    uint64_t frame_;
};

// The window loses its focus in frame 5 (as it does on some desktops when
// it goes full screen with no window manager to hand the focus back).
class FocusLostAtFrame : public EngineSystem {
public:
    FocusLostAtFrame(Engine& engine, uint64_t frame) : engine_(engine), frame_(frame) {}
    SystemPhase phase() const override { return SystemPhase::Logic; }
    void beginFrame() override {
        if (engine_.time().frameCount() != frame_) return;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }

private:
    Engine& engine_;
    uint64_t frame_;
};

// A run of a set number of frames runs them all even when the focus goes
// and never comes back; only open-ended play waits for the player.
TEST_F(WindowRun, ARunOfSetFramesEndsThoughTheFocusNeverComesBack) {
    WindowOptions o = hidden(20);
    o.hidden = false;
    engine.addSystem<FocusLostAtFrame>(engine, 5);
    if (runWindow(engine, o) != 0) GTEST_SKIP() << "no display";
    EXPECT_EQ(engine.time().frameCount(), 20u);
}

TEST_F(WindowRun, TheStoredFullScreenChoiceTakesTheWindowFullScreenAtOnce) {
    WindowOptions o = hidden(40);
    o.hidden = false;
    auto& watch = engine.addSystem<FullScreenAtFrame>(engine, 5);
    LogCapture log;
    if (runWindow(engine, o) != 0) GTEST_SKIP() << "no display";
    EXPECT_GT(watch.lastWidth_, 160) << "the window fills the display";
    EXPECT_EQ(engine.prefs().getInt("FullScreen"), 1);
}

}  // namespace

namespace {

// With a display a visible window opens and runs; without one the run says
// so in one line and ends, so that the caller can fall back to headless.
TEST_F(WindowRun, AVisibleWindowNeedsADisplay) {
    WindowOptions o = hidden(3);
    o.hidden = false;
    LogCapture log;
    int code = runWindow(engine, o);
    if (code == 0) {
        EXPECT_EQ(engine.time().frameCount(), 3u);
        EXPECT_EQ(engine.screen().width, 160);
        EXPECT_TRUE(log.contains("SDL video driver"));
    } else {
        EXPECT_EQ(engine.time().frameCount(), 0u);
        EXPECT_TRUE(log.contains("the window cannot open: no display")) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

}  // namespace
