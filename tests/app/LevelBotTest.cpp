// The level bot's hands and its extension points, in small scenes: it taps
// immediate-mode GUI buttons by caption and retained-UI buttons by name
// through the Input, asks its weapon policies in order, looks for targets
// with the finders it is given, and the run's summary line says what
// happened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "support/TestEngine.h"

namespace {

using namespace platform;
using namespace app::bot;

// An immediate-mode button with a caption, counting its presses.
class GuiButtonProbe : public Component {
public:
    int presses = 0;
    void onGui() override {
        if (GUI::Button({900, 500, 200, 80}, GUIContent("Retry"))) ++presses;
    }
};

// A retained-UI button that counts its clicks.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void Clicked() { ++clicks; }
    static void operations(Operations& ops) { ops.add("Clicked", &ClickCounter::Clicked); }
};

struct CountingPolicy : WeaponPolicy {
    int asked = 0;
    bool acts = false;
    bool act(BotContext&) override {
        ++asked;
        return acts;
    }
};

struct CountingFinder : TargetFinder {
    mutable int asked = 0;
    void find(Engine&, std::vector<BotTarget>&) const override { ++asked; }
};

class LevelBotTest : public ::testing::Test {
public:
    testsupport::TestEngine engine;
    LevelBotTest() {
        app::registerAllComponents();
        ComponentRegistry::instance().typeOf<GuiButtonProbe>();
        ComponentRegistry::instance().typeOf<ClickCounter>();
    }
};

TEST_F(LevelBotTest, PressesAGuiButtonByItsCaptionAndARetainedButtonByItsName) {
    auto* probe = engine.createObject("Dialog").addComponent<GuiButtonProbe>();
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& next = engine.createObject("Next", &canvas);
    auto* rect = next.addComponent<RectTransform>();
    rect->anchoredPosition = {-300, -200};
    rect->sizeDelta = {160, 60};
    next.addComponent<UIImage>();
    auto* counter = next.addComponent<ClickCounter>();
    next.addComponent<UIButton>()->onClick.push_back(UiCall::to(next, "Clicked"));
    auto& bot = engine.addSystem<LevelBot>(engine);
    engine.frames(2);  // a GUI pass draws the button first

    bot.pressGuiButton("Retry");
    engine.frames(3);
    EXPECT_EQ(probe->presses, 1);
    bot.pressGuiButton("No such caption");
    engine.frames(3);
    EXPECT_EQ(probe->presses, 1);

    bot.pressButton("Next");
    engine.frames(3);
    EXPECT_EQ(counter->clicks, 1);
    next.setActive(false);  // a hidden button is not pressed
    bot.pressButton("Next");
    engine.frames(3);
    EXPECT_EQ(counter->clicks, 1);
}

// On the range, whose player rig the bot can use.
TEST(LevelBotOnTheRange, AsksItsPoliciesInOrderUntilOneActsAndItsFindersEveryFrame) {
    LogCapture quiet;
    Engine engine(EngineConfig{3, Screen{1280, 720}});
    Engine::resetStatics();
    engine.setPrefs(PrefStore::inMemory());
    app::SystemsConfig systems;
    systems.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
    std::string error;
    ASSERT_TRUE(app::addGameSystems(engine, std::move(systems), error)) << error;
    ASSERT_TRUE(app::startFirstScene(engine, "Range"));
    engine.runFrames(2);

    auto finder = std::make_unique<CountingFinder>();
    auto first = std::make_unique<CountingPolicy>();
    auto second = std::make_unique<CountingPolicy>();
    auto third = std::make_unique<CountingPolicy>();
    CountingFinder* f = finder.get();
    CountingPolicy* a = first.get();
    CountingPolicy* b = second.get();
    CountingPolicy* c = third.get();
    b->acts = true;
    std::vector<std::unique_ptr<TargetFinder>> finders;
    finders.push_back(std::move(finder));
    std::vector<std::unique_ptr<WeaponPolicy>> policies;
    policies.push_back(std::move(first));
    policies.push_back(std::move(second));
    policies.push_back(std::move(third));
    engine.addSystem<LevelBot>(engine, BotSettings{}, std::move(finders), std::move(policies));
    engine.runFrames(10);
    EXPECT_EQ(f->asked, 10);
    EXPECT_EQ(a->asked, 10);
    EXPECT_EQ(b->asked, 10);
    EXPECT_EQ(c->asked, 0);  // the second acted every frame
    a->acts = true;
    engine.runFrames(5);
    EXPECT_EQ(b->asked, 10);
}

TEST_F(LevelBotTest, TheSummaryLineNamesTheSceneOutcomeTimeAndTallies) {
    engine.scenes().add("Yard", [](std::string&) { return SceneBuild([](Engine& e) { e.createObject("Wall"); }); });
    ASSERT_TRUE(engine.startScene("Yard"));
    auto& stats = engine.addSystem<PlayStats>(engine);
    engine.frames(90);
    EXPECT_EQ(stats.summaryLine(), "summary: scene Yard, running, 1.5 game s, 0 shots, 0 hits, 0 kills, 0 coins");
    engine.prefs().setInt("CoinsTotal", 60);
    EXPECT_EQ(stats.coinsEarned(), 60);
}

}  // namespace
