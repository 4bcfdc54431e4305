// The touch controls: fingers in the move, aim, fire and zoom zones, and the
// fire, scope and zoom-step buttons, turned into controller input and gun
// handle commands.
#include "WeaponsScene.h"
#include "foundation/PrefKeys.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Services.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/GunHanddle.h"

using namespace weapons_test;
using game::FPSInputControllerMobile;
using game::Gun;
using game::GunHanddle;

namespace {

// Drives the touch controller with simulated fingers and named button operations, then reads the
// outcome from the rifle, the motor and the GUI draw list. The constructor builds a player rig, a
// semi-automatic rifle, its handle and the controller with five zones placed on screen. Input
// reaches the controller only when frames run, so the tests change a finger and then step frames
// before checking. Fingers stay down until released, and the rifle's last shot time carries over
// between steps, so earlier actions in a test affect later ones.
struct TouchControls : WeaponsScene {
    Rig r = rig();
    Gun* gun = nullptr;
    GunHanddle* handle = nullptr;
    FPSInputControllerMobile* touch = nullptr;
    std::shared_ptr<Texture> moveTex = texture("move", 8, 8), aimTex = texture("aim", 8, 8),
                             shootTex = texture("shoot", 8, 8), zoomTex = texture("zoom", 8, 8),
                             jumpTex = texture("jump", 8, 8);

    // The preference is set before the scene is built, and its value 1 goes with the player1 list
    // filled below. The rifle is created first because the handle needs the pointer to it. The
    // half second at the end lets the scene run before a test begins.
    TouchControls() {
        engine.prefs().setInt(game::keys::Player1, 1);
        gun = &rifle(r, "Rifle", [](Gun& g) {
            g.SemiAuto = true;  // ready again after every shot
            g.FireRate = 0.25f;
        });
        engine.buildScene([&] {
            handle = r.root->addComponent<GunHanddle>();
            handle->FPScamera = r.view;
            handle->player1.emplace_back(gun);
            touch = r.root->addComponent<FPSInputControllerMobile>();
            place(touch->touchMove, {20, 400, 300, 300}, moveTex);
            place(touch->touchAim, {400, 100, 400, 400}, aimTex);
            place(touch->touchShoot, {1000, 420, 250, 250}, shootTex);
            place(touch->touchZoom, {1000, 100, 250, 250}, zoomTex);
            place(touch->touchJump, {20, 20, 100, 100}, jumpTex);
        });
        seconds(0.5f);
    }
    static void place(TouchZone& zone, Rect rect, std::shared_ptr<Texture> tex) {
        zone.rect = rect;
        zone.anchor = {0, 0};
        zone.background = std::move(tex);
    }
    // Asks the zone for its screen rectangle, so the tests press where the zone lies and need not
    // repeat the layout numbers.
    static Vec2 centre(const TouchZone& zone) { return zone.screenRect().center(); }
    // Finger 3 comes down in the middle of the look pad and drags right by
    // `by` pixels, a frame each; it stays down.
    void dragRightOnTheLookPad(float by) {
        // Press and move each get a frame. Without the first one, the controller would see just a
        // single new position and no drag between two frames.
        Vec2 at = centre(touch->touchAim);
        input.pressTouch(3, at);
        frames(1);
        input.moveTouch(3, at + Vec2(by, 0));
        frames(1);
    }

    // Frames at which the rifle fired during the next `n` frames, counted
    // from the first, with `each` run before every frame.
    std::vector<int> shotFrames(int n, const std::function<void(int)>& each = {}) {
        std::vector<int> shots;
        for (int i = 0; i < n; ++i) {
            if (each) each(i);
            // A shot is recognised by a changed time stamp, so a frame counts once at most,
            // however many shots fall in it. Tests that must tell one shot from two in the same
            // frame have to look at the clip instead.
            double before = gun->lastShotTime();
            frames(1);
            if (gun->lastShotTime() != before) shots.push_back(i);
        }
        return shots;
    }
};

TEST_F(TouchControls, AFingerRestingInTheFireZoneFiresEveryTimeTheRifleAllows) {
    input.pressTouch(1, centre(touch->touchShoot));
    // Shots fall on frames 0, 17, 34 and so on up to 119, which makes eight; a ninth would come at
    // 136, outside the 128 frames.
    auto shots = shotFrames(128);
    ASSERT_EQ(shots.size(), 8u);
    EXPECT_EQ(shots[0], 0) << "the touch-down itself fires";
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 17) << "strictly over FireRate";
}

TEST_F(TouchControls, AFingerSlidingInsideTheFireZoneDoesNotFireUntilItRests) {
    Vec2 at = centre(touch->touchShoot);
    input.pressTouch(1, at);
    // The finger jumps between 5 pixels left and right of the centre, so it moves in each frame
    // without leaving the zone. Sixty frames are far more than the 17 between shots, so it is the
    // movement and not the fire rate that holds back further shots.
    auto sliding = shotFrames(60, [&](int i) { input.moveTouch(1, at + Vec2(float(i % 2 ? 5 : -5), 0)); });
    EXPECT_EQ(sliding, std::vector<int>{0});
    auto resting = shotFrames(2);
    EXPECT_EQ(resting.size(), 1u);
}

TEST_F(TouchControls, LiftingAFingerInTheZoomZoneStepsTheZoomOnce) {
    struct Step {
        int indexBefore;
        bool zoomingAfter;
        int indexAfter;
    };
    // The steps run in order on the same rifle, each starting from the index the last one left.
    // Lifting from the unzoomed state goes straight to index 1, and lifting at index 2, the last
    // field of view in the list, leaves the zoom and returns to 0.
    const Step steps[] = {{0, true, 1}, {1, true, 2}, {2, false, 0}};
    for (const auto& step : steps) {
        input.pressTouch(2, centre(touch->touchZoom));
        frames(5);
        EXPECT_EQ(gun->IndexZoom, step.indexBefore) << "never on touch-down";
        input.releaseTouch(2);
        frames(1);
        EXPECT_EQ(gun->Zooming, step.zoomingAfter);
        EXPECT_EQ(gun->IndexZoom, step.indexAfter);
        frames(2);
        EXPECT_EQ(gun->IndexZoom, step.indexAfter) << "once per lift";
    }
}

TEST_F(TouchControls, DraggingInTheAimZoneTurnsTheViewTheSameWay) {
    Vec2 at = centre(touch->touchAim);
    input.pressTouch(3, at);
    frames(1);
    // Ten moves end 100 pixels right and 60 up, still inside the 400 pixel square pad, so the
    // finger keeps turning the view throughout.
    for (int i = 1; i <= 10; ++i) {
        input.moveTouch(3, at + Vec2(10.f * float(i), 6.f * float(i)));  // right and up the screen
        frames(1);
    }
    EXPECT_GT(r.motor->targetYaw(), 0.f) << "dragging right turns right";
    EXPECT_GT(r.motor->targetPitch(), 0.f) << "dragging up looks up";

    input.releaseTouch(3);
    // The lift is given two frames to be handled before the angles are sampled; the 30 frames
    // after that must leave them unchanged.
    frames(2);
    float yaw = r.motor->targetYaw(), pitch = r.motor->targetPitch();
    frames(30);
    EXPECT_FLOAT_EQ(r.motor->targetYaw(), yaw) << "no finger, no turning";
    EXPECT_FLOAT_EQ(r.motor->targetPitch(), pitch);
}

TEST_F(TouchControls, ALookFingerSlidOntoTheFireZoneStopsTurningAndFiresOnceItRests) {
    dragRightOnTheLookPad(40);
    EXPECT_GT(r.motor->targetYaw(), 0.f);
    input.moveTouch(3, centre(touch->touchShoot));  // off the look pad, onto the fire zone
    // On frame 0 the finger is still arriving and counts as moving, on frame 1 it rests and fires,
    // and on frame 2 the fire rate blocks another shot.
    auto shots = shotFrames(3);
    EXPECT_EQ(shots, std::vector<int>{1}) << "fires when the finger rests in the fire zone";
    float yaw = r.motor->targetYaw();
    frames(10);
    EXPECT_FLOAT_EQ(r.motor->targetYaw(), yaw) << "off the look pad the view stops turning";
}

TEST_F(TouchControls, TheLookInputIsTheDragScaledByTouchSensitivity) {
    touch->TouchSensMult = 0.1f;
    Vec2 at = centre(touch->touchAim);
    input.pressTouch(3, at);
    frames(2);
    float before = r.motor->targetYaw();
    input.moveTouch(3, at + Vec2(20, 0));
    frames(40);
    // The drag of a 20 pixel move fades by halves (20, 10, 5, ...): 40
    // pixels of look in all, times the touch sensitivity.
    float turned = (r.motor->targetYaw() - before) / (r.motor->sensitivityX * r.motor->sensitivityXMult);
    EXPECT_NEAR(turned, 40.f * 0.1f, 1e-3f);
}

TEST_F(TouchControls, PushingTheStickUpWalksForward) {
    Vec2 at = centre(touch->touchMove);
    input.pressTouch(4, at);
    frames(1);
    input.moveTouch(4, at + Vec2(0, 60));
    frames(3);
    expectNear(r.motor->moveDirection(), Vec3(0, 0, 1));
    // Positions are absolute, so this replaces the upward push with one to the left and does not
    // add to it. The expected direction therefore has no forward part.
    input.moveTouch(4, at + Vec2(-60, 0));
    frames(3);
    expectNear(r.motor->moveDirection(), Vec3(-1, 0, 0));
    input.releaseTouch(4);
    frames(3);
    expectNear(r.motor->moveDirection(), Vec3(0, 0, 0));
}

TEST_F(TouchControls, HoldingTheFireButtonFiresAtTheRifleRateUntilReleased) {
    // The operation is called by its text name, so these strings must stay in step with the names
    // the controller answers to.
    EXPECT_TRUE(touch->callOperation("ShootFirePointerTrue"));
    auto held = shotFrames(64);
    EXPECT_EQ(held, (std::vector<int>{0, 17, 34, 51}));
    EXPECT_TRUE(touch->callOperation("ShootFirePointerFalse"));
    EXPECT_TRUE(shotFrames(64).empty());
}

TEST_F(TouchControls, FireButtonAndFireZoneTogetherFireOnce) {
    int clip = gun->Clip;
    touch->ShootFirePointerTrue();
    input.pressTouch(1, centre(touch->touchShoot));
    frames(1);
    // The clip is counted because two shots in one frame would share a time stamp and look like
    // one to shotFrames.
    EXPECT_EQ(gun->Clip, clip - 1);
}

TEST_F(TouchControls, ScopeAndZoomStepButtonsReachTheRifle) {
    EXPECT_TRUE(touch->callOperation("AimGun"));
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 0);
    EXPECT_TRUE(touch->callOperation("AimGunPositive"));
    EXPECT_TRUE(touch->callOperation("AimGunPositive"));
    EXPECT_TRUE(touch->callOperation("AimGunPositive"));
    // Three steps up from index 0 stop at 2, since the rifle has three fields of view; the step
    // down then gives 1.
    EXPECT_EQ(gun->IndexZoom, 2);
    EXPECT_TRUE(touch->callOperation("AimGunNegative"));
    EXPECT_EQ(gun->IndexZoom, 1);
    EXPECT_TRUE(touch->callOperation("AimGun"));
    EXPECT_FALSE(gun->Zooming);
}

TEST_F(TouchControls, ADialogThatDisablesTheControlsStopsAllTouchInput) {
    touch->ShootFirePointerTrue();
    frames(1);
    touch->setEnabled(false);
    input.pressTouch(1, centre(touch->touchShoot));
    EXPECT_TRUE(shotFrames(64).empty());
    for (auto tex : {moveTex, aimTex, shootTex, zoomTex}) EXPECT_TRUE(drawn(tex).empty());
    // The finger is lifted while the controls are off, so that only the held button can cause the
    // shots after they are enabled again.
    input.releaseTouch(1);
    frames(1);

    // The fire button was never let go: firing resumes with the controls.
    touch->setEnabled(true);
    EXPECT_TRUE(touch->fireButtonHeld());
    EXPECT_FALSE(shotFrames(2).empty());
}

TEST_F(TouchControls, TheFourZonesAreDrawnInFrontOfTheCrosshair) {
    auto crosshair = texture("crosshair", 16, 16);
    gun->CrosshairImg = crosshair;
    frames(1);
    std::vector<std::string> order;
    for (const auto& c : gui.drawList()) {
        if (c.texture == crosshair) {
            EXPECT_EQ(c.depth, 1);
        }
        if (c.texture && c.texture != crosshair) {
            order.push_back(c.texture->name);
            EXPECT_EQ(c.depth, 0);
        }
    }
    // The list is compared whole and in order. The jump zone has a texture too, so drawing it
    // would add a fifth name and fail here.
    EXPECT_EQ(order, (std::vector<std::string>{"move", "aim", "shoot", "zoom"}));
    auto order2 = gui.drawOrder();
    // A lower depth is drawn later and so ends up on top: the zones at 0 cover the crosshair at 1.
    EXPECT_EQ(order2.back()->depth, 0) << "zones draw over the crosshair";
}

// Through the scope the look pad's outline is not drawn (it framed the
// target), but the pad still turns the view; zoomed without a scope
// picture, or back at the crosshair, the outline is there.
TEST_F(TouchControls, ThroughTheScopeTheLookPadTurnsTheViewWithoutItsOutline) {
    gun->CrosshairZoom = texture("scope", 16, 16);
    handle->ZoomToggle();
    frames(1);
    ASSERT_TRUE(gun->Zooming);
    EXPECT_TRUE(drawn(aimTex).empty());
    EXPECT_EQ(drawn(moveTex).size(), 1u) << "the other pads stay";
    dragRightOnTheLookPad(40);
    EXPECT_GT(r.motor->targetYaw(), 0.f);
    input.releaseTouch(3);

    gun->CrosshairZoom = nullptr;
    frames(1);
    EXPECT_EQ(drawn(aimTex).size(), 1u) << "a zoom without a scope picture";
    // Loops until the zoom is off and so does not depend on how many steps the toggle takes. It
    // relies on ZoomToggle leaving the zoom in the end.
    while (gun->Zooming) {
        handle->ZoomToggle();
        frames(1);
    }
    EXPECT_EQ(drawn(aimTex).size(), 1u);
}

TEST_F(TouchControls, TheControlsAskForSixtyFramesPerSecond) {
    auto& services = engine.services();
    services.app().setTargetFrameRate(-1);  // forget what the fixture's rig asked
    // A new controller is built after the reset, so the 60 read below has to be asked for again
    // and cannot be left over from the fixture.
    engine.buildScene([&] {
        SceneObject& pad = engine.createObject("Second rig");
        pad.addComponent<FirstPersonController>();
        pad.addComponent<GunHanddle>()->FPScamera = r.view;
        pad.addComponent<FPSInputControllerMobile>();
    });
    frames(1);
    EXPECT_EQ(services.app().targetFrameRate(), 60);
}

}  // namespace
