// Weapon switching: the rifle/launcher toggle with its two button sets, the
// next-rifle button stepping through the chosen pack, and the next-launcher
// button stepping through the unlocked launcher models.
#include "WeaponsScene.h"
#include "foundation/PrefKeys.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "weapons/GunHanddle.h"
#include "weapons/LancherSwitchHandler.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/SwichGun.h"
#include "weapons/SwitchGunNewMy.h"

using namespace weapons_test;
using game::Gun;
using game::GunHanddle;
using game::LancherSwitchHandler;
using game::RocketLauncherThrough;
using game::SwichGun;
using game::SwitchGunNewMy;

namespace {

// What the player sees after a step.
struct Held {
    std::string weapon;  // the rifle or launcher model up
    std::string ammo;    // the read-out of the weapon up
    float fov;           // the view camera's field of view
};

struct Switching : WeaponsScene {
    UiSystem& ui = engine.addSystem<UiSystem>(engine);
    Rig r = rig();
    SceneObject* launcherRig = nullptr;
    Gun* first = nullptr;
    Gun* second = nullptr;
    GunHanddle* handle = nullptr;
    SwichGun* toggle = nullptr;
    SwitchGunNewMy* nextRifle = nullptr;
    LancherSwitchHandler* launchers = nullptr;
    std::vector<RocketLauncherThrough*> models;
    UIText* rifleAmmo = nullptr;
    UIText* rocketAmmo = nullptr;
    SceneObject* fireBtn = nullptr;
    SceneObject* rocketBtn = nullptr;
    SceneObject* nextRifleBtn = nullptr;
    SceneObject* zoomBtn = nullptr;
    SceneObject* nextLauncherBtn = nullptr;
    static constexpr Rect kNextRifleRect{1100, 300, 120, 80};  // pixels, bottom-left origin

    Switching() {
        engine.prefs().setInt(game::keys::Player1, 1);
        first = &rifle(r, "M24", [](Gun& g) { g.Clip = g.ClipSize = 5;
            g.AmmoPack = g.AmmoPackMax = 20; });
        second = &rifle(r, "MK11", [](Gun& g) { g.Clip = g.ClipSize = 10;
            g.AmmoPack = g.AmmoPackMax = 40; });
        engine.buildScene([&] { build(); });
        frames(2);
    }

    void build() {
        rifleAmmo = engine.createObject("RifleAmmo").addComponent<UIText>();
        rocketAmmo = engine.createObject("RocketAmmo").addComponent<UIText>();
        handle = r.root->addComponent<GunHanddle>();
        handle->FPScamera = r.view;
        handle->ammoText = rifleAmmo;
        handle->player1 = {first, second};

        launcherRig = &engine.createObject("LauncherRig", &r.view->object());
        const char* names[] = {"Hands+RPG", "arms@rpg", "WeaponAnim"};
        const int counts[] = {3, 2, 4};
        for (int i = 0; i < 3; ++i) models.push_back(&launcherModel(names[i], counts[i]));
        launcherRig->setActive(false);
        launchers = launcherRig->addComponent<LancherSwitchHandler>();
        for (auto* m : models) launchers->lacherObjects.emplace_back(&m->object());

        SceneObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        fireBtn = &engine.createObject("FireButton", &canvas);
        zoomBtn = &engine.createObject("ScopeButton", &canvas);
        rocketBtn = &engine.createObject("RocketButton", &canvas);
        nextLauncherBtn = &engine.createObject("NextLauncherButton", &canvas);
        nextRifleBtn = &touchButton(canvas, "NextRifleButton", kNextRifleRect);
        rocketBtn->setActive(false);
        nextLauncherBtn->setActive(false);

        nextRifle = r.root->addComponent<SwitchGunNewMy>();
        nextRifle->gunHandle = handle;
        nextRifleBtn->getComponent<UIButton>()->onClick.push_back(UiCall::to(*r.root, "SwitchGunFtn"));

        toggle = r.root->addComponent<SwichGun>();
        toggle->GunShootButton = fireBtn;
        toggle->rocketLancherBtn = rocketBtn;
        toggle->swictchGunBtn = nextRifleBtn;
        toggle->gunZoomBtn = zoomBtn;
        toggle->lancherSwitchBtn = nextLauncherBtn;
        // Each rifle is its own rig here: the one the handle has up is the one put away.
        toggle->players = {&first->object(), &second->object()};
        toggle->rocketLancher = launcherRig;
    }

    RocketLauncherThrough& launcherModel(const std::string& name, int rockets) {
        SceneObject& o = engine.createObject(name, launcherRig);
        o.addComponent<AudioSource>()->playOnAwake = false;
        auto* anim = o.addComponent<Animation>();
        anim->playAutomatically = false;
        anim->clips = {clip("Reload", 1.f), clip("Idle", 1.f, WrapMode::Loop)};
        SceneObject& seated = engine.createObject("Rocket", &o);
        SceneObject& tube = engine.createObject("Tube", &o);
        auto* l = o.addComponent<RocketLauncherThrough>();
        l->ammoText = rocketAmmo;
        l->cannonball = engine.createTemplate("Rocket");
        l->rocketActive = seated;
        l->rocketActiveCube = tube;
        l->reloadAnim = anim->clips[0];
        l->idleAnim = anim->clips[1];
        l->model = o.transform();
        l->RocketLancherCount = rockets;
        return *l;
    }

    SceneObject& touchButton(SceneObject& canvas, const std::string& name, Rect rect) {
        SceneObject& o = engine.createObject(name, &canvas);
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {rect.x, rect.y};
        rt->sizeDelta = {rect.width, rect.height};
        o.addComponent<UIImage>();
        o.addComponent<UIButton>();
        return o;
    }

    void tap(Vec2 at) {
        input.pressTouch(0, at);
        frames(1);
        input.releaseTouch(0);
        frames(1);
    }
    void tapNextRifle() { tap(kNextRifleRect.center()); }

    // The rifle or launcher model in the player's hands, its read-out and the
    // view's field of view once the camera has eased (half a second).
    Held held() {
        seconds(0.5f);
        std::vector<std::string> up;
        for (Gun* g : {first, second})
            if (g->object().activeInHierarchy()) up.push_back(g->object().name());
        for (auto* m : models)
            if (m->object().activeInHierarchy()) up.push_back(m->object().name());
        EXPECT_EQ(up.size(), 1u) << "exactly one weapon is up";
        std::string weapon = up.empty() ? "" : up.front();
        bool launcher = launcherRig->activeInHierarchy();
        return {weapon, launcher ? rocketAmmo->text : rifleAmmo->text, r.view->fieldOfView};
    }

    // The buttons of the mode: rifle (fire, next rifle, scope) or launcher
    // (rocket fire, next launcher).
    void expectButtons(bool launcherUp) {
        EXPECT_EQ(fireBtn->activeSelf(), !launcherUp);
        EXPECT_EQ(nextRifleBtn->activeSelf(), !launcherUp);
        EXPECT_EQ(zoomBtn->activeSelf(), !launcherUp);
        EXPECT_EQ(rocketBtn->activeSelf(), launcherUp);
        EXPECT_EQ(nextLauncherBtn->activeSelf(), launcherUp);
        EXPECT_EQ(SwichGun::isLancherActive, launcherUp);
    }
};

void expectHeld(const Held& got, const Held& want, const char* step) {
    EXPECT_EQ(got.weapon, want.weapon) << step;
    EXPECT_EQ(got.ammo, want.ammo) << step;
    EXPECT_NEAR(got.fov, want.fov, 1.f) << step;  // the scope eases in over a few seconds
}

// Pack 1 holds the M24 (5 + 20 reserve: "20/20") and the MK11 (10 + 40:
// "40/40"); the launcher rig holds three models with 3, 2 and 4 rockets. The
// scope of both rifles starts at 40 degrees; the unzoomed view is 60.
TEST_F(Switching, ASequenceOfSwitchesThroughRiflesAndLaunchers) {
    expectHeld(held(), {"M24", "20/20", 60}, "start");
    expectButtons(false);

    handle->Zoom();
    expectHeld(held(), {"M24", "20/20", 40}, "scope up");

    toggle->ToggelLancher();
    // The rifle is not told: the view stays at its zoom while the launcher is up.
    expectHeld(held(), {"Hands+RPG", "3/3", 40}, "launcher up");
    expectButtons(true);
    EXPECT_TRUE(first->Zooming);

    launchers->SwitchLancher();
    expectHeld(held(), {"arms@rpg", "2/2", 40}, "second launcher");
    launchers->SwitchLancher();
    expectHeld(held(), {"WeaponAnim", "4/4", 40}, "third launcher");
    EXPECT_EQ(LancherSwitchHandler::lastLancherActive, 2);
    launchers->SwitchLancher();
    expectHeld(held(), {"Hands+RPG", "3/3", 40}, "back to the first launcher");
    launchers->SwitchLancher();
    expectHeld(held(), {"arms@rpg", "2/2", 40}, "second launcher again");

    toggle->ToggelLancher();
    expectHeld(held(), {"M24", "20/20", 40}, "rifle back, still at its scope");
    expectButtons(false);

    tapNextRifle();
    expectHeld(held(), {"MK11", "40/40", 60}, "next rifle: the scope drops");
    EXPECT_EQ(handle->CurrentGun.get(), second);
    tapNextRifle();
    expectHeld(held(), {"M24", "20/20", 60}, "and round to the first");

    // The launcher comes back with the model shown last.
    toggle->ToggelLancher();
    expectHeld(held(), {"arms@rpg", "2/2", 60}, "launcher up again");
}

TEST_F(Switching, AToggleRestoresExactlyTheRifleThatWasUp) {
    tapNextRifle();
    toggle->ToggelLancher();
    EXPECT_EQ(toggle->hiddenRifle(), &second->object());
    EXPECT_FALSE(second->object().activeSelf());
    EXPECT_FALSE(first->object().activeSelf());
    toggle->ToggelLancher();
    EXPECT_TRUE(second->object().activeSelf());
    EXPECT_FALSE(first->object().activeSelf()) << "only the rifle that was up comes back";
    EXPECT_EQ(held().weapon, "MK11");
}

TEST_F(Switching, TheLauncherButtonRequestsOneRocketThatTheLauncherTakes) {
    toggle->ToggelLancher();
    frames(1);
    toggle->ShootLancher();
    EXPECT_TRUE(SwichGun::shoot);
    frames(1);
    EXPECT_FALSE(SwichGun::shoot);
    // The read-out is written before the request is handled: it shows the launch a frame later.
    EXPECT_EQ(rocketAmmo->text, "3/3");
    frames(1);
    EXPECT_EQ(rocketAmmo->text, "2/3");
}

TEST_F(Switching, StartingALauncherLevelUnlocksBothLaunchersAndShowsTheOneChosenLast) {
    EXPECT_FALSE(game::keys::readFlag(engine.prefs(), "Lancher2")) << "the handler starts with its rig";
    toggle->ToggelLancher();
    frames(1);
    toggle->ToggelLancher();
    EXPECT_TRUE(game::keys::readFlag(engine.prefs(), "Lancher2"));
    EXPECT_TRUE(game::keys::readFlag(engine.prefs(), "Lancher3"));
    // The model chosen in an earlier level of the run comes up first, while
    // the next press still moves on from the first model.
    LancherSwitchHandler::lastLancherActive = 2;
    auto* next = launcherRig->addComponent<LancherSwitchHandler>();
    for (auto* m : models) next->lacherObjects.emplace_back(&m->object());
    toggle->ToggelLancher();
    EXPECT_EQ(held().weapon, "WeaponAnim");
    next->SwitchLancher();
    EXPECT_EQ(held().weapon, "arms@rpg");
}

struct LauncherStep {
    bool second, third;
    int from;
    int to;
};

class LauncherOrder : public Switching, public ::testing::WithParamInterface<LauncherStep> {};

// The launcher keys as the shop may have left them, and where one press goes.
TEST_P(LauncherOrder, TheNextLauncherSkipsTheLockedOnes) {
    const LauncherStep& c = GetParam();
    engine.prefs().deleteKey("Lancher2");
    engine.prefs().deleteKey("Lancher3");
    if (c.second) game::keys::writeFlag(engine.prefs(), "Lancher2");
    if (c.third) game::keys::writeFlag(engine.prefs(), "Lancher3");
    toggle->ToggelLancher();
    // Reach the starting index by the rule itself: from 0 with both keys set
    // the order is 0, 1, 2.
    if (c.from > 0) {
        game::keys::writeFlag(engine.prefs(), "Lancher2");
        game::keys::writeFlag(engine.prefs(), "Lancher3");
        for (int i = 0; i < c.from; ++i) launchers->SwitchLancher();
        engine.prefs().deleteKey("Lancher2");
        engine.prefs().deleteKey("Lancher3");
        if (c.second) game::keys::writeFlag(engine.prefs(), "Lancher2");
        if (c.third) game::keys::writeFlag(engine.prefs(), "Lancher3");
    }
    ASSERT_EQ(launchers->current(), c.from);
    launchers->SwitchLancher();
    EXPECT_EQ(launchers->current(), c.to);
    EXPECT_EQ(LancherSwitchHandler::lastLancherActive, c.to);
}

INSTANTIATE_TEST_SUITE_P(Keys, LauncherOrder,
                         ::testing::Values(LauncherStep{true, true, 0, 1}, LauncherStep{false, true, 0, 2},
                                           LauncherStep{false, false, 0, 0}, LauncherStep{true, false, 1, 0},
                                           LauncherStep{false, false, 1, 1}, LauncherStep{false, true, 1, 2},
                                           LauncherStep{true, true, 2, 0}));

TEST_F(Switching, APackNumberOutsideOneToFourStepsNoRifle) {
    engine.prefs().setInt(game::keys::Player1, 7);
    nextRifle->SwitchGunFtn();
    EXPECT_EQ(handle->CurrentGun.get(), first);
}

TEST(SwichGunAlone, WithoutRifleRigsOnlyTheRifleFlagChanges) {
    Engine engine;
    game::registerWeapons(ComponentRegistry::instance());
    Engine::resetStatics();
    SceneObject* launcher = nullptr;
    game::SwichGun* toggle = nullptr;
    engine.buildScene([&] {
        launcher = &engine.createObject("Launcher");
        launcher->setActive(false);
        toggle = engine.createObject("Toggle").addComponent<SwichGun>();
        toggle->rocketLancher = launcher;
    });
    toggle->ToggelLancher();
    EXPECT_FALSE(toggle->gunFlag);
    EXPECT_FALSE(launcher->activeSelf());
    EXPECT_FALSE(SwichGun::isLancherActive);
}

}  // namespace
