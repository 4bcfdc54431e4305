// The player's health bar of the mission levels follows the shared health;
// a creature's wounded marker shows between its first and its second hit.
#include <gtest/gtest.h>

#include "damage/EnemyHealth.h"
#include "damage/HealthController.h"
#include "damage/Hit_Body.h"
#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "foundation/HitCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIImage.h"

namespace {

using namespace platform;
using namespace game;

// Each test sets the shared health first and then calls makeBar, because the health found when the
// bar starts decides what counts as full. SetUp therefore only starts an empty scene and leaves
// the bar out. After makeBar, one engine step lets the controller copy the current health into the
// image's fill.
struct HealthBarScene : ::testing::Test {
    Engine engine{EngineConfig{1, Screen{1280, 720}}};
    UIImage* bar = nullptr;
    HealthController* controller = nullptr;

    void SetUp() override {
        // The shared health is static and outlives any one engine, so a value from an earlier test
        // would carry over without this reset.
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
        // The start of 1000 is the divisor, so 250 gives 0.25. The last row goes below zero and
        // must still give a fill of 0, not -0.04.
        float fill;
    } cases[] = {{1000, 1}, {500, 0.5f}, {250, 0.25f}, {0, 0}, {-40, 0}};
    for (const Case& c : cases) {
        HitCounter::playerHealthMy = c.health;
        engine.step(1.f / 60.f);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.health;
    }
}

TEST_F(HealthBarScene, TheScaleIsFixedWhenTheBarStarts) {
    // A start other than 1000 shows that the scale comes from the start value: 800 / 800 fills the
    // bar and 400 / 800 halves it. A fixed scale of 1000 would give 0.8 and 0.4.
    HitCounter::playerHealthMy = 800;
    makeBar();
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    HitCounter::playerHealthMy = 400;
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
}

TEST_F(HealthBarScene, APlayerDeadAtTheStartShowsAnEmptyBarNotAnUndefinedOne) {
    // Dividing by a start of 0 would give 0 / 0, which is not a number. The later reading of 0.5
    // at 500 health shows that a scale of 1000 stands in for the missing start.
    HitCounter::playerHealthMy = 0;
    makeBar();
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
    HitCounter::playerHealthMy = 500;
    engine.step(1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
}

struct MarkerScene : ::testing::Test {
    Engine engine{EngineConfig{1, Screen{1280, 720}}};
    // Members are initialised in the order of their declaration, so this must stay below the
    // engine it is built from.
    Gui& gui = engine.addSystem<Gui>(engine);
    Camera* camera = nullptr;
    Hit_Body* body = nullptr;
    EnemyHealth* marker = nullptr;

    void SetUp() override {
        Engine::resetStatics();
        engine.scenes().add("Marker", [](std::string&) { return SceneBuild([](Engine&) {}); });
        ASSERT_TRUE(engine.startScene("Marker"));
        SceneObject& eye = engine.createObject("Main Camera");
        eye.setTag("MainCamera");
        camera = eye.addComponent<Camera>();
        SceneObject& creature = engine.createObject("Creature");
        creature.transform().setPosition({2, 1, 20});
        // The hit count sits on a child bone while the marker sits on the creature itself, so the
        // two are linked by hand through hitboddy before the first step.
        body = engine.createObject("Torso", &creature).addComponent<Hit_Body>();
        marker = creature.addComponent<EnemyHealth>();
        marker->hitboddy = body;
        marker->clockFG = texture("MarkerFill");
        marker->clockBG = texture("MarkerFrame");
    }
    static std::shared_ptr<Texture> texture(const std::string& name) {
        auto t = std::make_shared<Texture>(4, 4);
        t->name = name;
        return t;
    }
    // Returns the first command that draws the named texture, or null when there is none, which is
    // how the tests tell that the marker is hidden. They look it up again after each step.
    const GuiDrawCommand* drawn(const std::string& name) {
        for (const GuiDrawCommand& c : gui.drawList())
            if (c.texture && c.texture->name == name) return &c;
        return nullptr;
    }
};

TEST_F(MarkerScene, ShowsOnlyBetweenTheFirstAndTheSecondHit) {
    engine.step(1.f / 60.f);
    ASSERT_EQ(Camera::main(engine), camera);
    EXPECT_EQ(drawn("MarkerFrame"), nullptr);  // not hit yet

    body->i = 1;
    engine.step(1.f / 60.f);
    // The expected place comes from the camera's own projection, so no pixel numbers are fixed
    // here. A projected s.y of 400, for instance, would put the frame at 720 - (400 + 70) = 250.
    Vec3 s = camera->worldToScreenPoint({2, 1, 20});
    float x = s.x, y = 720 - (s.y + 70);  // 70 pixels above the creature, counted from the top
    const GuiDrawCommand* frame = drawn("MarkerFrame");
    const GuiDrawCommand* fill = drawn("MarkerFill");
    ASSERT_TRUE(frame && fill);
    EXPECT_NEAR(frame->rect.x, x, 0.01f);
    EXPECT_NEAR(frame->rect.y, y, 0.01f);
    EXPECT_FLOAT_EQ(frame->rect.width, 100);
    EXPECT_FLOAT_EQ(frame->rect.height, 24);
    EXPECT_NEAR(fill->rect.x, x + 10, 0.01f);
    EXPECT_NEAR(fill->rect.y, y + 5, 0.01f);
    EXPECT_GT(frame->order, fill->order);  // the frame over the fill
    EXPECT_EQ(gui.backgroundColor().r, 1.f);

    body->i = 2;  // the second hit kills it: the marker goes
    engine.step(1.f / 60.f);
    EXPECT_EQ(drawn("MarkerFrame"), nullptr);
}

TEST_F(MarkerScene, AdjustingHealthKeepsItInRange) {
    engine.step(1.f / 60.f);
    // 1280 / 6 is an integer division, so the full length is 213 and not 213.33. At 70 of 100
    // health it becomes 0.7 x 213 = 149.1.
    EXPECT_FLOAT_EQ(marker->healthBarLength, 1280 / 6);
    marker->AddjustCurrentHealth(-30);
    EXPECT_EQ(marker->curHealth, 70);
    EXPECT_FLOAT_EQ(marker->healthBarLength, 0.7f * (1280 / 6));
    // Both ends are clamped: 70 - 500 stops at 0, and 0 + 900 stops at the maximum of 100.
    marker->AddjustCurrentHealth(-500);
    EXPECT_EQ(marker->curHealth, 0);
    marker->AddjustCurrentHealth(900);
    EXPECT_EQ(marker->curHealth, 100);
    // A maximum below 1 is raised to 1, which keeps the fraction of current to maximum health
    // defined.
    marker->maxHealth = 0;
    marker->AddjustCurrentHealth(5);
    EXPECT_EQ(marker->maxHealth, 1);
}

}  // namespace
