// The small view effects and the weapon icon columns, each on a bare object
// in a headless engine: the slow camera turn, the intro flight's stop, the
// muzzle-flash copies, the pointer lock and the icons' locked looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "missions/hud/GamePlay.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Services.h"
#include "weapons/CemaraRotation.h"
#include "weapons/CursorLockHide.h"
#include "weapons/Level1GunManager.h"
#include "weapons/Level2GunManager.h"
#include "weapons/Level3GunManger.h"
#include "weapons/MuzzelFlashPlayer.h"
#include "weapons/StopCamAnimation.h"
#include "weapons/Register.h"

namespace {

using namespace platform;
using namespace game;

// One step at 60 frames a second, so `frames(60)` advances the clock by one second at normal time
// scale.
constexpr float kFrame = 1.f / 60.f;

// A bare engine with just four systems, which the tests fill with their own objects. Members are
// built in the order written: the log capture comes before the engine and outlives it, and the
// engine must exist before the references to its systems can be bound.
struct EffectsScene : ::testing::Test {
    LogCapture log;
    Engine engine{EngineConfig{3, Screen{1280, 720}}};
    Input& input = engine.addSystem<Input>();
    AnimationSystem& animation = engine.addSystem<AnimationSystem>(engine);
    Gui& gui = engine.addSystem<Gui>(engine);
    Services& services = engine.addSystem<Services>(engine);

    // Brings the engine to the same starting point for each test: statics are reset, and
    // preferences live in memory so that no stored values take part. The scene must be started
    // before a test creates its objects.
    void SetUp() override {
        registerWeapons(ComponentRegistry::instance());
        Engine::resetStatics();
        engine.setPrefs(PrefStore::inMemory());
        // The scene builds nothing, so a test sees only the objects it creates itself.
        engine.scenes().add("Effects", [](std::string&) { return SceneBuild([](Engine&) {}); });
        // A fatal assertion here keeps the test body from running without a scene.
        ASSERT_TRUE(engine.startScene("Effects"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    // Whole frames until `seconds` of game time have passed since the first frame.
    void runUntil(double seconds) {
        while (engine.time().time() < seconds - 1e-9) engine.step(kFrame);
    }
    // Objects waiting to be destroyed may still be in the scene list, so they are left out of the
    // count.
    int objectsNamed(const std::string& name) {
        int n = 0;
        for (SceneObject* o : engine.sceneObjects())
            if (o->name() == name && !o->isPendingDestroy()) ++n;
        return n;
    }
};

// Turned angle about the vertical axis, 0..360.
float yawOf(SceneObject& o) {
    // Forward along +z gives 0 and along +x gives 90. `atan2` returns -180 to 180, so a turn of
    // 270 degrees comes back as -90 and is raised by 360.
    Vec3 f = o.transform().forward();
    float deg = std::atan2(f.x, f.z) * kRad2Deg;
    return deg < 0 ? deg + 360.f : deg;
}

// Four seconds at 8 degrees make 32, and six more at 16 add 96. One frame turns the camera by
// about 0.13 degrees at first and 0.27 later, so the tolerances leave room for roughly a frame or
// two of timing difference.
TEST_F(EffectsScene, CameraTurnsEightDegreesASecondThenSixteen) {
    SceneObject& cam = engine.createObject("OrbitCamera");
    cam.addComponent<CemaraRotation>();
    runUntil(4.0);
    EXPECT_NEAR(yawOf(cam), 32.f, 0.3f);
    runUntil(10.0);
    EXPECT_NEAR(yawOf(cam), 8.f * 4 + 16.f * 6, 0.5f);  // 128 degrees
}

TEST_F(EffectsScene, IntroFlightStopsAfterEightSecondsAndStaysStopped) {
    SceneObject& flight = engine.createObject("Flight");
    auto* animator = flight.addComponent<Animator>();
    SceneObject& menu = engine.createObject("MenuObjects");
    menu.setActive(false);
    SceneObject& cam = engine.createObject("IntroCamera");
    cam.setActive(false);
    auto* stop = engine.createObject("Intro").addComponent<StopCamAnimation>();
    stop->animator = animator;
    stop->menuObject = &menu;
    stop->cam = &cam;

    // The checks sit 0.05 seconds, three frames, on either side of the eight-second mark, so
    // rounding in the summed frame times cannot decide the result.
    runUntil(7.95);
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FALSE(cam.activeSelf());
    EXPECT_TRUE(animator->enabled());
    runUntil(8.05);
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_TRUE(cam.activeSelf());
    EXPECT_FALSE(animator->enabled());

    menu.setActive(false);  // something hides the menu: the next frame shows it again
    frames(1);
    EXPECT_TRUE(menu.activeSelf());
}

// Runs well short of eight seconds, so the timed stop cannot be what shows the menu or disables
// the animator.
TEST_F(EffectsScene, ATouchEndsTheFlightAtOnceWhenBound) {
    SceneObject& flight = engine.createObject("Flight");
    auto* animator = flight.addComponent<Animator>();
    SceneObject& menu = engine.createObject("MenuObjects");
    menu.setActive(false);
    SceneObject& cam = engine.createObject("IntroCamera");
    auto* stop = engine.createObject("Intro").addComponent<StopCamAnimation>();
    stop->animator = animator;
    stop->menuObject = &menu;
    stop->cam = &cam;
    frames(2);

    stop->TouchFunction();  // no touch began: nothing happens
    EXPECT_FALSE(menu.activeSelf());
    // The press is queued first and the frame then lets the input system take it in; without that
    // step `TouchFunction` would have no new touch to see.
    input.pressTouch(1, {300, 200});
    frames(1);
    // Goes through the lookup by name, where the earlier call was direct, so this also checks that
    // the operation is registered under that name.
    EXPECT_TRUE(stop->callOperation("TouchFunction"));
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_FALSE(animator->enabled());
    Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, -33.20269f, 1e-3f);
    EXPECT_NEAR(p.y, 20.09728f, 1e-3f);
    EXPECT_NEAR(p.z, -253.9292f, 1e-3f);
}

// One copy a frame, each living 0.2 seconds, gives 0.2 * 60 = 12 alive at once. The range 11 to 13
// allows for one frame of rounding.
TEST_F(EffectsScene, MuzzleFlashCopiesLiveAFifthOfASecond) {
    SceneObject& flash = engine.createTemplate("Flash");
    SceneObject& muzzle = engine.createObject("Muzzle");
    // The coordinates add up to 6, the sum expected below from copies placed at the muzzle.
    muzzle.transform().setPosition({1, 2, 3});
    muzzle.addComponent<MuzzelFlashPlayer>()->muzzelFlash = &flash;

    frames(60);
    int alive = objectsNamed("Flash(Clone)");
    EXPECT_GE(alive, 11);
    EXPECT_LE(alive, 13);
    for (SceneObject* o : engine.sceneObjects())
        if (o->name() == "Flash(Clone)") {
            Vec3 p = o->transform().position();
            EXPECT_NEAR(p.x + p.y + p.z, 6.f, 1e-4f);
        }

    muzzle.setActive(false);  // no new flashes; the ones out vanish on time
    frames(1);
    EXPECT_LE(objectsNamed("Flash(Clone)"), alive);
    // With the frame above this makes 14 frames, about 0.23 seconds, which is longer than the life
    // of the newest copy.
    frames(13);
    EXPECT_EQ(objectsNamed("Flash(Clone)"), 0);
}

// Follows the lock through running, paused and running again, then through disabling the
// component. The paused step shows that the component keeps updating at time scale zero.
TEST_F(EffectsScene, PointerIsLockedWhileTheGameRuns) {
    SceneObject& holder = engine.createObject("Cursor");
    auto* lock = holder.addComponent<CursorLockHide>();
    frames(1);
    AppControl& app = services.app();
    EXPECT_TRUE(app.cursorLocked());
    EXPECT_FALSE(app.cursorVisible());

    engine.time().setTimeScale(0);  // a pause dialog or the game-over overlay is up
    frames(1);
    EXPECT_FALSE(app.cursorLocked());
    EXPECT_TRUE(app.cursorVisible());

    engine.time().setTimeScale(1);
    frames(1);
    EXPECT_TRUE(app.cursorLocked());

    // No frame runs before the checks, so disabling has to release the pointer by itself.
    lock->setEnabled(false);
    EXPECT_FALSE(app.cursorLocked());
    EXPECT_TRUE(app.cursorVisible());
}

// ---- weapon icons -------------------------------------------------------------

std::shared_ptr<Texture> icon(const std::string& name) {
    // The tests compare names only; the size has no bearing on them.
    auto t = std::make_shared<Texture>(4, 4);
    t->name = name;
    return t;
}

// Adds a coin source and a skin for the icon managers, and reads back what they drew by texture
// name.
struct IconScene : EffectsScene {
    GamePlay* hud = nullptr;
    std::shared_ptr<GUISkin> skin = std::make_shared<GUISkin>();
    void SetUp() override {
        EffectsScene::SetUp();
        SceneObject& o = engine.createObject("Hud");
        hud = o.addComponent<GamePlay>();
        hud->setEnabled(false);  // only its coin count is read here
        // Gives the skin styles at indexes 0 to 2 before any manager draws with it.
        skin->customStyles.resize(3);
    }
    // The icons drawn in the last pass, top to bottom.
    std::vector<std::string> icons() {
        // Commands without a texture are skipped. The pointers refer into the GUI's draw list, so
        // they are used up before the next frame can change it.
        std::vector<const GuiDrawCommand*> cmds;
        for (const GuiDrawCommand& c : gui.drawList())
            if (c.texture) cmds.push_back(&c);
        // Sorting by the top edge makes the result independent of drawing order. Icons at the same
        // height would have no fixed order between them.
        std::sort(cmds.begin(), cmds.end(), [](auto* a, auto* b) { return a->rect.y < b->rect.y; });
        std::vector<std::string> names;
        for (auto* c : cmds) names.push_back(c->texture->name);
        return names;
    }
};

// Walks the three managers through coin counts around their unlock points, comparing the whole
// column each time so that an extra or missing icon also fails.
TEST_F(IconScene, IconsUnlockWithTheLevelsCoins) {
    auto* one = engine.createObject("Icons1").addComponent<Level1GunManager>();
    one->coins = hud;
    one->M9Pistol = icon("M9");
    one->M24Gun = icon("M24");
    one->M24GunLocked = icon("M24Locked");
    one->mySkin = skin;
    struct Case {
        int coins;
        std::vector<std::string> shown;
    } cases[] = {{0, {"M9", "M24Locked"}}, {49, {"M9", "M24Locked"}}, {50, {"M9", "M24"}}};
    for (const Case& c : cases) {
        // The count is set before the frame because the icons are chosen while that frame draws.
        hud->coinss = c.coins;
        frames(1);
        EXPECT_EQ(icons(), c.shown) << c.coins;
    }
    // Each manager is disabled before the next is created; otherwise its icons would join the next
    // column.
    one->setEnabled(false);

    auto* two = engine.createObject("Icons2").addComponent<Level2GunManager>();
    two->coins = hud;
    two->M9Pistol = icon("M9");
    two->HKMP5 = icon("HK");
    two->HKMP5GunLocked = icon("HKLocked");
    two->MK11 = icon("MK11");
    two->MK11GunLocked = icon("MK11Locked");
    two->mySkin = skin;
    // The two guns unlock separately: at 250 the first is open and the second still locked, and at
    // 300 both are open.
    Case cases2[] = {{199, {"M9", "HKLocked", "MK11Locked"}},
                     {250, {"M9", "HK", "MK11Locked"}},
                     {300, {"M9", "HK", "MK11"}}};
    for (const Case& c : cases2) {
        hud->coinss = c.coins;
        frames(1);
        EXPECT_EQ(icons(), c.shown) << c.coins;
    }
    // `back()` is the last command in drawing order, not the sorted one; its top edge is expected
    // at 0.47 * 720 = 338.4.
    EXPECT_FLOAT_EQ(gui.drawList().back().rect.y, 0.47f * 720);
    two->setEnabled(false);

    auto* three = engine.createObject("Icons3").addComponent<Level3GunManger>();
    three->coins = hud;
    three->M9Pistol = icon("M9");
    three->AK47Gun = icon("AK");
    three->AK47GunLocked = icon("AKLocked");
    three->mySkin = skin;
    // One coin apart, these counts pin the unlock to exactly 500.
    Case cases3[] = {{499, {"M9", "AKLocked"}}, {500, {"M9", "AK"}}};
    for (const Case& c : cases3) {
        hud->coinss = c.coins;
        frames(1);
        EXPECT_EQ(icons(), c.shown) << c.coins;
    }
}

TEST_F(IconScene, ALockedIconOnlyLogs) {
    auto* one = engine.createObject("Icons1").addComponent<Level1GunManager>();
    one->coins = hud;
    one->M9Pistol = icon("M9");
    one->M24Gun = icon("M24");
    one->M24GunLocked = icon("M24Locked");
    one->mySkin = skin;
    frames(1);
    // The rectangle spans x 12.8 to 153.6 and y 288 to 360, so its centre is (83.2, 324).
    Vec2 c = Rect{0.01f * 1280, 0.4f * 720, 0.11f * 1280, 0.1f * 720}.center();
    // GUI y runs down from the top while touch y runs up from the bottom, so 324 becomes 720 - 324
    // = 396. Press and release get a frame each, so the GUI sees both halves of the click.
    input.pressTouch(2, {c.x, 720 - c.y});
    frames(1);
    input.releaseTouch(2);
    frames(1);
    EXPECT_TRUE(log.contains("Nothing"));
}

}  // namespace
