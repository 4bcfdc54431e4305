// The rifle's scope: zoom steps, field of view and look sensitivity, the
// scope and crosshair of the GUI pass, putting the rifle away and back, the
// sound pitch under slow motion and the sway of the model.
#include "WeaponsScene.h"
#include "foundation/HitCounter.h"
#include "platform/gui/GuiFacade.h"

using namespace weapons_test;
using game::Gun;
using game::HitCounter;

namespace {

// The rig and both sight textures exist before any rifle is made. The crosshair's 64 by 32 size
// counts twice in these tests: for its own centred rectangle and for the expected place of the
// offset read-out.
struct GunZoom : WeaponsScene {
    Rig r = rig();
    std::shared_ptr<Texture> crosshair = texture("crosshair", 64, 32);
    std::shared_ptr<Texture> scope = texture("scope", 512, 512);

    // The optional setup runs after the two images are set, so it can override them, and before
    // the first frame. That closing frame lets the rifle start and fills the GUI lists, which some
    // tests read straight after this call.
    Gun& scopedRifle(const std::function<void(Gun&)>& setup = {}) {
        Gun& g = rifle(r, "Rifle", [&](Gun& gun) {
            gun.CrosshairImg = crosshair;
            gun.CrosshairZoom = scope;
            if (setup) setup(gun);
        });
        frames(1);
        return g;
    }
};

// ZoomToggle moves the index as it raises the scope: with three steps it goes from the hip to step
// 1, then 2, then back to the hip at 0, passing over step 0. A one-step list has no next index, so
// there it just flips the scope. The My2 and My3 forms stop at the ends of the list, while Zoom
// and ZoomToggleMy flip the scope and keep the index.
TEST_F(GunZoom, ZoomOperationsStepThroughTheListWithinItsBounds) {
    using Op = void (Gun::*)();
    struct Case {
        const char* name;
        std::vector<float> steps;
        bool zooming;
        int index;
        Op op;
        bool zoomingAfter;
        int indexAfter;
    };
    const std::vector<float> three{40, 20, 10};
    const Case cases[] = {
        {"ZoomToggle from the hip", three, false, 0, &Gun::ZoomToggle, true, 1},
        {"ZoomToggle in", three, true, 1, &Gun::ZoomToggle, true, 2},
        {"ZoomToggle past the last step", three, true, 2, &Gun::ZoomToggle, false, 0},
        {"ZoomToggle on a one-step scope", {30}, false, 0, &Gun::ZoomToggle, true, 0},
        {"ZoomToggle out of a one-step scope", {30}, true, 0, &Gun::ZoomToggle, false, 0},
        // The scope was dropped at the last step (scope button, reload, pause).
        {"ZoomToggle with the scope down at the last step", three, false, 2, &Gun::ZoomToggle, false, 0},
        {"ZoomToggleMy2 in", three, true, 0, &Gun::ZoomToggleMy2, true, 1},
        {"ZoomToggleMy2 at the last step", three, true, 2, &Gun::ZoomToggleMy2, true, 2},
        {"ZoomToggleMy3 out", three, true, 2, &Gun::ZoomToggleMy3, true, 1},
        {"ZoomToggleMy3 at step 0", three, true, 0, &Gun::ZoomToggleMy3, true, 0},
        {"Zoom up", three, false, 1, &Gun::Zoom, true, 1},
        {"Zoom down", three, true, 1, &Gun::Zoom, false, 1},
        {"ZoomToggleMy up", three, false, 2, &Gun::ZoomToggleMy, true, 2},
        {"ZoomToggleMy down", three, true, 0, &Gun::ZoomToggleMy, false, 0},
    };
    Gun& g = scopedRifle();
    for (const auto& c : cases) {
        // One rifle serves all the cases, so the list, the flag and the index are all rewritten
        // each time. No frame runs before the checks, which therefore see the operation alone and
        // not the per-frame update.
        g.ZoomFOVLists = c.steps;
        g.Zooming = c.zooming;
        g.IndexZoom = c.index;
        (g.*c.op)();
        EXPECT_EQ(g.Zooming, c.zoomingAfter) << c.name;
        EXPECT_EQ(g.IndexZoom, c.indexAfter) << c.name;
    }
}

// Dropping the scope keeps the index at 2, so the next toggle finds itself at the end of the list
// and goes to the hip at 0, although the scope is already down. The toggle after that starts the
// usual round at step 1.
TEST_F(GunZoom, AScopeDroppedAtTheLastStepStaysDownAndStartsOverFromTheFirst) {
    Gun& g = scopedRifle();
    g.ZoomToggle();
    g.ZoomToggle();
    ASSERT_EQ(g.IndexZoom, 2);
    g.ZoomToggleMy();  // the scope button drops the scope
    ASSERT_FALSE(g.Zooming);
    g.ZoomToggle();  // a release in the zoom zone
    EXPECT_FALSE(g.Zooming) << "the scope does not come back at the last step";
    EXPECT_EQ(g.IndexZoom, 0);
    g.ZoomToggle();
    EXPECT_TRUE(g.Zooming);
    EXPECT_EQ(g.IndexZoom, 1);
}

// The sign picks the direction and zero counts as a step down: 1 goes from 0 to 1, 5 ends at the
// last index 2, then 0 and -1 lead back to 1 and 0.
TEST_F(GunZoom, ZoomDeltaStepsOnlyWhileTheRifleIsInUse) {
    Gun& g = scopedRifle();
    g.ZoomDelta(1);
    g.ZoomDelta(5);
    EXPECT_EQ(g.IndexZoom, 2);
    g.ZoomDelta(0);
    EXPECT_EQ(g.IndexZoom, 1);
    g.ZoomDelta(-1);
    EXPECT_EQ(g.IndexZoom, 0);
    // Clearing the flag directly leaves the object switched on, so it is the flag that makes the
    // step be ignored.
    g.Active = false;
    g.ZoomDelta(1);
    EXPECT_EQ(g.IndexZoom, 0);
}

// The pair is further step ahead, then step behind. The flags are worked out in the frame, so each
// index needs one to run before they are read.
TEST_F(GunZoom, ZoomStepFlagsTellWhetherFurtherStepsExist) {
    Gun& g = scopedRifle();
    const std::pair<int, std::pair<bool, bool>> cases[] = {{0, {true, false}}, {1, {true, true}}, {2, {false, true}}};
    for (auto [index, flags] : cases) {
        g.IndexZoom = index;
        frames(1);
        EXPECT_EQ(g.positive, flags.first) << index;
        EXPECT_EQ(g.negative, flags.second) << index;
    }
}

// Each frame covers a tenth of what is left, not of the whole way: 60 - (60 - 20) * 0.1 = 56, then
// 56 - (56 - 20) * 0.1 = 52.4. Going back uses the same rule towards 60.
TEST_F(GunZoom, TheFieldOfViewEasesATenthOfTheWayEachFrame) {
    Gun& g = scopedRifle();
    g.ZoomToggle();  // step 1: 20 degrees
    frames(1);
    EXPECT_NEAR(r.view->fieldOfView, 56.f, 1e-4f);
    frames(1);
    EXPECT_NEAR(r.view->fieldOfView, 52.4f, 1e-4f);
    g.Zoom();  // scope down: back towards the unzoomed view
    frames(1);
    EXPECT_NEAR(r.view->fieldOfView, 52.4f + (60.f - 52.4f) * 0.1f, 1e-4f);
    frames(300);
    EXPECT_NEAR(r.view->fieldOfView, 60.f, 1e-3f);
}

TEST_F(GunZoom, LookSensitivityAndAimNoiseFollowTheScope) {
    Gun& g = scopedRifle([](Gun& gun) { gun.MouseSensitive = 2.f; });
    EXPECT_FLOAT_EQ(r.motor->sensitivityXMult, 2.f);
    EXPECT_FALSE(r.motor->aimNoise);

    g.ZoomToggle();  // 20 degrees
    frames(1);
    // The first zoomed frame still uses the sensitivity worked out before.
    EXPECT_FLOAT_EQ(r.motor->sensitivityXMult, 0.5f);
    EXPECT_TRUE(r.motor->aimNoise);
    frames(1);
    // The zoomed value scales with the step's angle: 2 * 0.16 / 10 * 20 = 0.64. It reaches the
    // motor one frame after the zoom, hence the second frame above.
    float expected = 2.f * 0.16f / 10.f * 20.f;
    EXPECT_FLOAT_EQ(g.zoomSensitivity(), expected);
    EXPECT_FLOAT_EQ(r.motor->sensitivityXMult, expected);
    EXPECT_FLOAT_EQ(r.motor->sensitivityYMult, expected);

    g.Zoom();
    frames(1);
    EXPECT_FLOAT_EQ(r.motor->sensitivityYMult, 2.f);
    EXPECT_FALSE(r.motor->aimNoise);
}

// The zoom flag is static, so it is one value for all guns, and both it and the gun camera change
// in the frame rather than in the zoom call itself.
TEST_F(GunZoom, TheSharedZoomFlagAndTheGunCameraFollowTheScope) {
    Gun& g = scopedRifle();
    EXPECT_TRUE(r.gunView->enabled());
    g.ZoomToggle();
    frames(1);
    EXPECT_TRUE(Gun::staticIsZooming);
    EXPECT_FALSE(r.gunView->enabled()) << "the held gun is hidden at the scope";
    g.Zoom();
    frames(1);
    EXPECT_FALSE(Gun::staticIsZooming);
    EXPECT_TRUE(r.gunView->enabled());
}

TEST_F(GunZoom, AWonLostOrPausedLevelDropsTheScopeAndHidesTheCrosshair) {
    Gun& g = scopedRifle();
    g.ZoomToggle();
    frames(1);
    ASSERT_EQ(laidUnder(scope).size(), 1u);

    // The flag is checked during the frame: it lowers the scope for good but hides the crosshair
    // just while it is set, so clearing it brings back the crosshair and not the zoom.
    HitCounter::isClearOrOver = true;
    frames(1);
    EXPECT_FALSE(g.Zooming);
    EXPECT_TRUE(laidUnder(scope).empty());
    EXPECT_TRUE(laidUnder(crosshair).empty());
    EXPECT_EQ(gui.color(), Color(1, 1, 1, 0.8f)) << "the crosshair's tint is left set";

    HitCounter::isClearOrOver = false;
    frames(1);
    EXPECT_EQ(laidUnder(crosshair).size(), 1u);
    EXPECT_FALSE(g.Zooming) << "the scope does not come back by itself";
}

TEST_F(GunZoom, TheHipCrosshairSitsInTheMiddleSlightlySeeThrough) {
    scopedRifle();
    auto shown = laidUnder(crosshair);
    ASSERT_EQ(shown.size(), 1u);
    // Half the texture's size is taken from the middle of the 1280 by 720 screen, which puts the
    // corner at 608, 344.
    expectNear(shown[0].rect, Rect(640 - 32, 360 - 16, 64, 32));
    EXPECT_EQ(shown[0].tint, Color(1, 1, 1, 0.8f));
    EXPECT_TRUE(drawn(crosshair).empty()) << "under the canvases and all the pass draws";
    EXPECT_EQ(gui.color(), Color::white());
}

// Two offset calls, one per axis, add up to the single read-out of 10 and -2.5.
TEST_F(GunZoom, TheScopeCoversMoreThanTheScreenHeightAndShowsTheAimOffset) {
    Gun& g = scopedRifle();
    g.OffsetAdjust({10, 0});
    g.OffsetAdjust({0, -2.5f});
    g.ZoomToggle();
    frames(1);
    auto shown = laidUnder(scope);
    ASSERT_EQ(shown.size(), 1u);
    // The square's side is 1.8 times the height, 1296 here, so it starts at -8, -288 and spills
    // over all four edges. At 1280 wide nothing is left beside it to blacken.
    float s = 1.8f * 720;
    expectNear(shown[0].rect, Rect(640 - s / 2, 360 - s / 2, s, s));
    EXPECT_TRUE(drawn(scope).empty()) << "the buttons of the canvases stay over the scope";
    EXPECT_TRUE(laidUnder(nullptr).empty()) << "the square is wider than a 16:9 screen";
    EXPECT_TRUE(laidUnder(crosshair).empty());

    const GuiDrawCommand* label = nullptr;
    // The loop keeps overwriting the pointer, so the last label in the list is the one examined.
    for (const auto& c : gui.drawList())
        if (c.kind == GuiDrawKind::Label) label = &c;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "H 10 : V -2.5");
    // The read-out starts at 640 - 12.8 + 30 = 657.2 across and 360 - 6.4 = 353.6 down.
    expectNear(label->rect, Rect(640 - 64 * 0.2f + 30, 360 - 32 * 0.2f, 200, 30));
    EXPECT_EQ(label->style.fontSize, 24);
    EXPECT_EQ(label->style.textColor, Color::black());
    EXPECT_EQ(gui.defaultSkin().label.fontSize, 24) << "the label style stays changed";
}

// Phones of 18:9 and wider are wider than the scope's square: beside it the
// screen is black, not the magnified view going on.
TEST_F(GunZoom, BesideTheScopeAWideScreenIsBlack) {
    struct Case {
        Screen screen;
        float side;  // of each black band; 0 for none
    };
    // At 2520 by 1080 the square is 1944 wide and leaves (2520 - 1944) / 2 = 288 on each side; at
    // 2340 it leaves 198. At 1024 by 768 it is 1382.4 wide, more than the screen, so no band is
    // expected.
    for (Case c : {Case{{2520, 1080}, (2520 - 1.8f * 1080) / 2}, Case{{2340, 1080}, (2340 - 1.8f * 1080) / 2},
                   Case{{1024, 768}, 0}, Case{{1280, 720}, 0}}) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        // The size is changed before the rifle is made, so its first frame is already laid out for
        // the new screen.
        engine.screen() = c.screen;
        Gun& g = scopedRifle();
        g.ZoomToggle();
        frames(1);
        const float w = static_cast<float>(c.screen.width), h = static_cast<float>(c.screen.height);
        auto bands = laidUnder(nullptr);
        if (c.side == 0) {
            EXPECT_TRUE(bands.empty());
        } else {
            ASSERT_EQ(bands.size(), 2u);
            expectNear(bands[0].rect, Rect(0, 0, c.side, h));
            expectNear(bands[1].rect, Rect(w - c.side, 0, c.side, h));
            for (const GuiUnderlay& b : bands) EXPECT_EQ(b.tint, Color::black());
        }
        auto shown = laidUnder(scope);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NEAR(shown[0].rect.x, w / 2 - 0.9f * h, 0.01f) << "the square stays centred";
        g.Zoom();
        frames(1);
        EXPECT_TRUE(laidUnder(nullptr).empty()) << "no black bands unscoped";
        EXPECT_TRUE(laidUnder(scope).empty());
        // The next round builds another rifle on the same rig. Without this removal two rifles
        // would lay out their sights and the size checks would no longer count just one.
        engine.destroy(&g.object());
        frames(1);
    }
}

// Zoom raises the scope from the hip and leaves the index at 0. The text has to be a plain 0 on
// both axes, with no sign and no decimals.
TEST_F(GunZoom, TheOffsetReadOutShowsZeroAsZero) {
    Gun& g = scopedRifle();
    g.Zoom();
    frames(1);
    bool found = false;
    for (const auto& c : gui.drawList()) found |= c.text == "H 0 : V 0";
    EXPECT_TRUE(found);
}

TEST_F(GunZoom, NothingIsDrawnForARifleOutOfUseOrWithTheViewCameraOff) {
    Gun& g = scopedRifle();
    g.Active = false;
    frames(1);
    EXPECT_TRUE(laidUnder(crosshair).empty());
    // Putting the flag back first makes the second half depend on the disabled camera alone.
    g.Active = true;
    r.view->setEnabled(false);
    frames(1);
    EXPECT_TRUE(laidUnder(crosshair).empty());
}

TEST_F(GunZoom, PuttingTheRifleAwayDropsTheZoomAndRestoresTheViewAtOnce) {
    Gun& g = scopedRifle();
    // Time passes before the shot so that the rifle has settled after being made.
    seconds(0.3f);
    g.ZoomToggle();
    g.ZoomToggle();
    frames(5);
    // Five frames towards 10 degrees bring the view to about 39.5, so the later jump to 60 cannot
    // be mistaken for easing.
    ASSERT_LT(r.view->fieldOfView, 55.f);
    g.Shoot();  // cooling down with an empty chamber
    ASSERT_EQ(g.state(), Gun::kCooldown);
    int clip = g.Clip, state = g.state();

    // No frame runs between putting away and bringing back: the view, the zoom and the pose must
    // be right as soon as the calls return. The clip and the firing state are kept, and the model
    // starts again one unit low, at -0.25 - 1 = -1.25.
    g.SetActive(false);
    EXPECT_FALSE(g.object().activeSelf());
    EXPECT_FALSE(g.Active);
    EXPECT_FALSE(g.Zooming);
    EXPECT_EQ(g.IndexZoom, 0);
    EXPECT_FLOAT_EQ(r.view->fieldOfView, 60.f);

    g.SetActive(true);
    EXPECT_TRUE(g.object().activeSelf());
    EXPECT_EQ(g.Clip, clip);
    EXPECT_EQ(g.state(), state);
    expectNear(g.transform().localPosition(), Vec3(0.3f, -1.25f, 0.6f));
}

TEST_F(GunZoom, ARifleSwitchedAwayBeforeItWokeKeepsItsRestPose) {
    Gun* g = nullptr;
    engine.buildScene([&] {
        SceneObject& o = engine.createObject("Spare", &r.view->object());
        // The object is switched off before the gun is added, so the gun has not woken when
        // SetActive first reaches it. Its authored position must still end up as the rest pose.
        o.setActive(false);
        o.transform().setLocalPosition({0.2f, -0.3f, 0.5f});
        o.addComponent<Animation>();
        g = o.addComponent<Gun>();
        g->NormalCamera = r.view;
        g->ZoomFOVLists = {30};
    });
    g->SetActive(false);
    g->SetActive(true);
    seconds(4.f);
    // At rest the model settles just above its rest position (sway).
    expectNear(g->transform().localPosition(), Vec3(0.2f, -0.3f + 0.05f * 0.3f, 0.5f), 1e-3f);
}

// The drop is 1 from a rest height of -0.25. One frame raises the model by less than 0.05, and
// after four seconds it settles at -0.235, the 0.015 being sway.
TEST_F(GunZoom, AWokenRifleRisesFromOneUnitBelowItsRestPosition) {
    Gun& g = rifle(r);
    expectNear(g.transform().localPosition(), Vec3(0.3f, -1.25f, 0.6f));
    frames(1);
    EXPECT_LT(g.transform().localPosition().y, -1.2f);
    seconds(4.f);
    expectNear(g.transform().localPosition(), Vec3(0.3f, -0.25f + 0.015f, 0.6f), 1e-3f);
}

// The second rig has a 55 degree view, so the stored angle must come from the rifle's own camera.
// The preset AmmoIn and Zooming show that starting overwrites what was authored in them.
TEST_F(GunZoom, StartTakesTheControllerTheSoundAndTheUnzoomedView) {
    Rig other = rig({5, 0, 0}, 55.f);
    Gun& g = rifle(other, "Rifle", [](Gun& gun) {
        gun.AmmoIn = 3;
        gun.Zooming = true;
    });
    frames(1);
    EXPECT_EQ(g.FPSmotor.get(), other.motor);
    EXPECT_FLOAT_EQ(g.fovTemp, 55.f);
    EXPECT_EQ(g.AmmoIn, 1);
    EXPECT_FALSE(g.Zooming);
}

TEST_F(GunZoom, TheFireSoundSlowsWithTheGameDownToHalfPitch) {
    Gun& g = scopedRifle();
    auto* source = g.getComponent<AudioSource>();
    // The pitch follows the time scale with a floor of 0.5 and, up to the 1.5 tried here, no
    // ceiling: a scale of 0.2 gives 0.5.
    const std::pair<float, float> cases[] = {{1.f, 1.f}, {0.7f, 0.7f}, {0.5f, 0.5f}, {0.2f, 0.5f}, {1.5f, 1.5f}};
    for (auto [scale, pitch] : cases) {
        engine.time().setTimeScale(scale);
        frames(1);
        EXPECT_FLOAT_EQ(source->pitch, pitch) << scale;
    }
}

TEST_F(GunZoom, WalkingSidewaysLeansTheModel) {
    Gun& g = scopedRifle();
    // The movement is given anew before each frame, long enough for the lean to ease in to about 7
    // degrees.
    for (int i = 0; i < 4 * 64; ++i) {
        r.motor->move({1, 0, 0});
        frames(1);
    }
    float roll = mathf::wrapAngle(g.transform().localEulerAngles().z);
    EXPECT_NEAR(roll, 7.f, 0.5f);
}

}  // namespace
