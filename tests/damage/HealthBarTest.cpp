// The player's health bar of the mission levels follows the shared health.
#include <gtest/gtest.h>

#include "damage/HealthController.h"
#include "foundation/HitCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIImage.h"

namespace {

using namespace platform;
using namespace game;

struct HealthBarScene : ::testing::Test {
    Engine engine{EngineConfig{1, Screen{1280, 720}}};
    UIImage* bar = nullptr;
    HealthController* controller = nullptr;

    void SetUp() override {
        Engine::resetStatics();
        engine.scenes().add("Bar", [](std::string&) { return SceneBuild([](Engine&) {}); });
        ASSERT_TRUE(engine.startScene("Bar"));
    }
    void makeBar() {
        SceneObject& o = engine.createObject("HealthBar");
        bar = o.addComponent<UIImage>();
        controller = o.addComponent<HealthController>();
        controller->playerHealthImg = bar;
    }
};

TEST_F(HealthBarScene, FillIsTheHealthAsAFractionOfTheStart) {
    HitCounter::playerHealthMy = 1000;
    makeBar();
    struct Case {
        float health;
        float fill;
    } cases[] = {{1000, 1}, {500, 0.5f}, {250, 0.25f}, {0, 0}, {-40, 0}};
    for (const Case& c : cases) {
        HitCounter::playerHealthMy = c.health;
        engine.step(1.f / 60.f);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.health;
    }
}

TEST_F(HealthBarScene, TheScaleIsFixedWhenTheBarStarts) {
    HitCounter::playerHealthMy = 800;
    makeBar();
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    HitCounter::playerHealthMy = 400;
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
}

TEST_F(HealthBarScene, APlayerDeadAtTheStartShowsAnEmptyBarNotAnUndefinedOne) {
    HitCounter::playerHealthMy = 0;
    makeBar();
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
    HitCounter::playerHealthMy = 500;
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
}

}  // namespace
