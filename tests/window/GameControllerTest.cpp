// A game controller through SDL's virtual joystick: plugged in and pulled
// out while the game runs, and its sticks, triggers and Start reaching the
// player on the range as the touch controls would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "foundation/PauseStaticVar.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PadInput.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/sdl/GameController.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/Window.h"
#include "support/TestEngine.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/SwichGun.h"
#include "weapons/GunHanddle.h"

using namespace platform;

namespace {

// One virtual controller with every standard axis and button, laid out as
// SDL's game controller axes and buttons.
class VirtualPad {
public:
    // Leaves joystick_ null when SDL refuses to attach or open the device. A constructor can't use
    // gtest's ASSERT, so tests check plugged() before driving the pad.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // One axis and one button for each value in SDL's controller enums, so axis() and button()
        // can pass an enum value straight on as the joystick's own index.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual test pad";
        // This is a device index, which shifts as joysticks come and go. It is good only for
        // opening the device here; the instance id stays the same while the device is attached, so
        // unplug() goes by that.
        int device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) return;
        joystick_ = SDL_JoystickOpen(device);
        if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { unplug(); }

    bool plugged() const { return joystick_ != nullptr; }
    // Takes -1 to 1 and scales it to SDL's signed 16 bits: -1 becomes -32767, and 0.1 becomes
    // 3276.7, rounded to 3277. A value outside that range would not fit the cast. SDL only stores
    // the value; it reaches the game at the next joystick update, which pump() makes.
    void axis(SDL_GameControllerAxis a, float value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(std::lround(value * 32767.f)));
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    // Closes the handle, then looks up the device's present index by its instance id, because
    // detaching takes an index. The cleared pointer makes a repeated call, or one on a pad that
    // never opened, return at once.
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    // -1 is SDL's invalid instance id, kept until a joystick has really been opened.
    SDL_JoystickID id_ = -1;
};

// The game's engine on a scene, with the window's controller glue fed by
// SDL's event queue as the window's loop feeds it.
struct ControllerPlay : ::testing::Test {
    LogCapture quiet;
    Engine engine{EngineConfig{5, Screen{1280, 720}}};
    GameController controllers;
    // Borrowed from the engine, which owns its systems; null until SetUp has added them.
    PadInput* pad = nullptr;

    void SetUp() override {
        // SDL otherwise drops joystick input while the program has windows but none with keyboard
        // focus, and a hidden test window never gets the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // There is no PadInput yet, so null is passed; from here on pump() hands the pad over with
        // every event.
        ASSERT_TRUE(controllers.open(nullptr));
        // State such as PauseStaticVar::isPaused and SwichGun::isLancherActive is static and
        // outlives an engine, so the reset comes before this test's systems and scene are set up.
        Engine::resetStatics();
        engine.setPrefs(PrefStore::inMemory());
        app::SystemsConfig systems;
        systems.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
        std::string error;
        ASSERT_TRUE(app::addGameSystems(engine, std::move(systems), error)) << error;
        // The pad arrives with the game systems, so it can only be looked up after they are added.
        pad = engine.findSystem<PadInput>();
        ASSERT_NE(pad, nullptr);
    }

    // The update reads the devices and queues what changed; the loop then empties the queue, so
    // the engine frame that follows sees all input set so far.
    void pump() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) controllers.handle(e, pad);
    }
    // Pumps before every engine frame, so a stick moved just before frames(1) counts in that
    // frame. A frame is a sixtieth of a second: frames(30) is half a second of game time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            pump();
            engine.runFrames(1, 1.f / 60.f);
        }
    }
};

TEST_F(ControllerPlay, AControllerPluggedInAndPulledOutWhileTheGameRunsIsFoundAndLetGo) {
    frames(2);
    EXPECT_FALSE(pad->connected());
    {
        // The block's end destroys this pad, which pulls it out with the stick still pushed and A
        // still down.
        VirtualPad virtualPad;
        ASSERT_TRUE(virtualPad.plugged()) << SDL_GetError();
        frames(2);
        EXPECT_EQ(controllers.controllersOpen(), 1u);
        EXPECT_TRUE(pad->connected());
        // SDL's vertical axis is negative away from the player while the pad's y is positive
        // forward, so -1 here is expected as just under or at +1 below.
        virtualPad.axis(SDL_CONTROLLER_AXIS_LEFTY, -1.f);  // pushed away: forward
        virtualPad.button(SDL_CONTROLLER_BUTTON_A, true);
        frames(2);
        EXPECT_GT(pad->leftStick().y, 0.99f);
        EXPECT_TRUE(pad->getButton(PadButton::A));
    }
    frames(2);
    EXPECT_EQ(controllers.controllersOpen(), 0u);
    EXPECT_FALSE(pad->connected());
    // Nobody centred the stick or let go of A, so only the unplugging can have cleared them.
    EXPECT_EQ(pad->leftStick(), Vec2{}) << "a pulled-out stick does not keep walking";
    EXPECT_FALSE(pad->getButton(PadButton::A));
    VirtualPad again;
    frames(2);
    EXPECT_TRUE(pad->connected()) << "a second plug-in is found as the first";
}

struct ControllerOnTheRange : ControllerPlay {
    // Attached while the fixture is being built, before SetUp opens the controllers, so these
    // tests start with a pad already plugged in. As a member of the derived fixture it is also
    // destroyed before the controllers and the engine.
    VirtualPad virtualPad;
    SceneObject* player = nullptr;
    FirstPersonController* motor = nullptr;
    game::GunHanddle* guns = nullptr;
    game::FPSInputControllerMobile* touch = nullptr;

    void SetUp() override {
        ControllerPlay::SetUp();
        ASSERT_TRUE(virtualPad.plugged()) << SDL_GetError();
        ASSERT_TRUE(app::startFirstScene(engine, "Range"));
        // Half a second for the scene to settle and for the controller's arrival to pass through
        // pump().
        frames(30);
        player = engine.findWithTag("Player");
        ASSERT_NE(player, nullptr);
        motor = player->getComponent<FirstPersonController>();
        guns = player->getComponent<game::GunHanddle>();
        touch = player->getComponent<game::FPSInputControllerMobile>();
        ASSERT_TRUE(motor && guns && touch && guns->CurrentGun);
        ASSERT_TRUE(touch->isActiveAndEnabled());
        ASSERT_TRUE(pad->connected());
    }
    // Looks up the current gun on each call, so after a switch it gives the new rifle. A test
    // comparing rifles has to keep the earlier pointer itself.
    game::Gun& rifle() { return *guns->CurrentGun; }
    // Degrees of yaw half a second of full right stick turns.
    float turnOfHalfASecond() {
        float before = motor->yaw();
        virtualPad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f);
        frames(30);
        virtualPad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.f);
        frames(30);  // the look smoothing settles
        // The difference covers all 60 frames, so the glide after the stick is released counts
        // too. The stick is left centred, ready for another call.
        return motor->yaw() - before;
    }
};

TEST_F(ControllerOnTheRange, TheSticksWalkAndTurnThePlayerAndARestingStickDoesNothing) {
    Vec3 start = player->transform().position();
    float yaw = motor->yaw();
    virtualPad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);  // inside the dead zone
    virtualPad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -0.1f);
    frames(30);
    EXPECT_NEAR((player->transform().position() - start).length(), 0.f, 0.01f);
    EXPECT_NEAR(motor->yaw(), yaw, 0.01f);

    virtualPad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.f);
    virtualPad.axis(SDL_CONTROLLER_AXIS_LEFTY, -1.f);
    frames(60);
    virtualPad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0.f);
    // A few frames to come to rest before the distance is measured.
    frames(5);
    EXPECT_GT((player->transform().position() - start).length(), 1.f) << "a second of full stick walks";

    float turned = turnOfHalfASecond();
    // With the bounds below, this allows an average of 40 to 300 degrees a second over the half
    // second of full stick.
    EXPECT_GT(turned, 20.f) << "a full stick turns briskly";
    EXPECT_LT(turned, 150.f) << "but not wildly";
}

TEST_F(ControllerOnTheRange, TheRightTriggerFiresTheRifleAndTheLeftTriggerHoldsTheScopeWhichSlowsTheTurn) {
    // Measured before the scope goes up, as the reference for the scoped turn: if this were 60
    // degrees, the same push in the scope would have to stay under 42.
    float unscopedTurn = turnOfHalfASecond();

    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.f);
    frames(20);
    EXPECT_TRUE(rifle().Zooming) << "the pulled left trigger scopes";
    float scopedTurn = turnOfHalfASecond();
    EXPECT_TRUE(rifle().Zooming) << "and the scope stays up while it is held";
    EXPECT_LT(scopedTurn, unscopedTurn * 0.7f) << "the aim slows down in the scope";
    EXPECT_GT(scopedTurn, 0.f);

    // Only a change matters, so the test compares the time of the last shot before and after the
    // pull and needs no exact value.
    double before = rifle().lastShotTime();
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    frames(5);
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
    frames(2);
    EXPECT_NE(rifle().lastShotTime(), before) << "the right trigger fires";

    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.f);
    frames(10);
    EXPECT_FALSE(rifle().Zooming) << "letting go of the left trigger lowers the scope";
}

TEST_F(ControllerOnTheRange, TheFaceButtonsAndShouldersPressWhatTheRigsButtonsDo) {
    auto tap = [&](SDL_GameControllerButton b) {
        // Two frames down and two up let the game see both the press and the release, so the next
        // tap counts as a new press.
        virtualPad.button(b, true);
        frames(2);
        virtualPad.button(b, false);
        frames(2);
    };
    // Shoulders: one zoom step in and out, in the scope.
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.f);
    frames(5);
    // Steps are compared with wherever the scope starts, which must leave room for one more step
    // in.
    int step = rifle().IndexZoom;
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(rifle().IndexZoom, step + 1);
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(rifle().IndexZoom, step);
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.f);
    frames(5);

    // X: the reload button, on a rifle that has fired.
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    frames(2);
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
    // Waits for the shot's cycle to end, for at most 600 frames or ten seconds; the assertion
    // after it tells a timeout from a ready rifle.
    for (int i = 0; i < 600 && rifle().state() != game::Gun::kReady; ++i) frames(1);
    ASSERT_EQ(rifle().state(), game::Gun::kReady);
    virtualPad.button(SDL_CONTROLLER_BUTTON_X, true);
    frames(3);
    virtualPad.button(SDL_CONTROLLER_BUTTON_X, false);
    // Within three frames the request may or may not have turned into the reload itself, so either
    // state passes.
    EXPECT_TRUE(rifle().state() == game::Gun::kReloadRequest || rifle().state() == game::Gun::kReloading)
        << "state " << rifle().state();
    // Three seconds for the reload to run before the next button is tried.
    frames(180);

    // B: the grenade button.
    auto* thrower = player->getComponentInChildren<game::BumbThrough>();
    ASSERT_NE(thrower, nullptr);
    int grenades = thrower->bumbCount;
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(thrower->bumbCount, grenades - 1);

    // Y: the next rifle, where the rig shows its switch button.
    frames(180);
    game::Gun* first = guns->CurrentGun.get();
    tap(SDL_CONTROLLER_BUTTON_Y);
    frames(30);
    EXPECT_NE(guns->CurrentGun.get(), first);
}

TEST_F(ControllerOnTheRange, StartRunsThePauseOnceAPressAndAPausedLevelIgnoresTheSticks) {
    int pauses = 0;
    // The level's pause stops the touch controls, as the HUD's pause does.
    engine.addSystem<EscapeHook>(engine, [&] {
        ++pauses;
        // A toggle: the first press stops the touch controls, the second brings them back. A held
        // Start that repeated would show in the count above.
        touch->setEnabled(!touch->enabled());
    });
    virtualPad.button(SDL_CONTROLLER_BUTTON_START, true);
    frames(10);
    EXPECT_EQ(pauses, 1) << "a held Start pauses once";
    virtualPad.button(SDL_CONTROLLER_BUTTON_START, false);
    // The release has to be seen before Start goes down again, or the second press would look like
    // the first one still held.
    frames(2);
    float yaw = motor->yaw();
    virtualPad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f);
    frames(30);
    EXPECT_NEAR(motor->yaw(), yaw, 0.01f) << "paused, the stick turns nothing";

    virtualPad.button(SDL_CONTROLLER_BUTTON_START, true);
    frames(2);
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(touch->enabled()) << "resumed";
    frames(30);
    // Measured against the yaw from before the pause; the stick has stayed at full right
    // throughout, with no new movement to wake it.
    EXPECT_GT(motor->yaw() - yaw, 5.f) << "resumed, the held stick turns again";
}

// A level played with the controller alone: A answers the briefing, Start
// opens the pause panel the way Escape does, and A resumes.
struct ControllerInALevel : ControllerPlay {
    VirtualPad virtualPad;

    void tap(SDL_GameControllerButton b) {
        virtualPad.button(b, true);
        frames(2);
        virtualPad.button(b, false);
        frames(2);
    }
};

TEST_F(ControllerInALevel, ABriefingStartPausesAndAResumes) {
    ASSERT_TRUE(virtualPad.plugged()) << SDL_GetError();
    ASSERT_TRUE(app::startFirstScene(engine, "Mission1Level1"));
    // The window's Escape action: the level's own pause.
    engine.addSystem<EscapeHook>(engine, [this] {
        // Finds the pause by its operation name, so the test need not know which component
        // provides it. Inactive objects and disabled components are passed over, and the return
        // after the first match keeps one press from pausing twice.
        for (SceneObject* o : engine.sceneObjects())
            for (const auto& c : o->components())
                if (o->activeInHierarchy() && c->isActiveAndEnabled() && c->type().operations.find("PauseGame")) {
                    c->callOperation("PauseGame");
                    return;
                }
    });
    frames(60);
    SceneObject* player = engine.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* touch = player->getComponent<game::FPSInputControllerMobile>();
    ASSERT_NE(touch, nullptr);
    // Inactive touch controls are how the test knows a panel is up, here and for the pause below.
    ASSERT_FALSE(touch->isActiveAndEnabled()) << "the briefing is up";

    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(touch->isActiveAndEnabled()) << "A is the briefing's OK";

    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(game::PauseStaticVar::isPaused);
    EXPECT_FALSE(touch->isActiveAndEnabled());
    EXPECT_EQ(engine.time().timeScale(), 0.f);

    // Game time stands still at scale 0, but frames and pump() go on, so the press still gets
    // through.
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(game::PauseStaticVar::isPaused) << "A is the pause panel's Resume";
    EXPECT_TRUE(touch->isActiveAndEnabled());
    EXPECT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(ControllerInALevel, WhereTheLevelHandsOutALauncherYRaisesItAndTheTriggerFiresARocket) {
    ASSERT_TRUE(virtualPad.plugged()) << SDL_GetError();
    ASSERT_TRUE(app::startFirstScene(engine, "Mission4Level1"));
    frames(60);
    tap(SDL_CONTROLLER_BUTTON_A);  // the briefing's OK
    frames(30);
    // The switch is static, so its starting side is checked before Y is expected to flip it.
    ASSERT_FALSE(game::SwichGun::isLancherActive);
    tap(SDL_CONTROLLER_BUTTON_Y);
    frames(60);
    EXPECT_TRUE(game::SwichGun::isLancherActive) << "Y is the rifle/launcher switch here";
    SceneObject* rocketButton = engine.find("RocketButton");
    ASSERT_NE(rocketButton, nullptr);
    EXPECT_TRUE(rocketButton->activeInHierarchy());

    auto rocketsLeft = [&] {
        // Sums over all the launchers found, so the test need not know which one fires.
        int left = 0;
        for (auto* launcher : engine.findObjectsOfType<game::RocketLauncherThrough>())
            left += launcher->RocketLancherCount;
        return left;
    };
    int rockets = rocketsLeft();
    ASSERT_GT(rockets, 0);
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    frames(30);  // held: still one rocket
    virtualPad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
    // Two more seconds, so that a late second rocket would still show in the exact count below.
    frames(120);
    EXPECT_EQ(rocketsLeft(), rockets - 1) << "one rocket per pull of the trigger";
    tap(SDL_CONTROLLER_BUTTON_Y);
    frames(60);
    EXPECT_FALSE(game::SwichGun::isLancherActive) << "and back to the rifle";
}

// What the window's run saw of the controller, frame by frame.
class PadProbe : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Logic; }
    explicit PadProbe(Engine& engine) : engine_(engine) {}
    void beginFrame() override {
        const PadInput& pad = engine_.system<PadInput>();
        // Latches, as the test can only look after the window's run has ended: once connected it
        // stays true, and forward keeps the largest push seen. Starting from 0, it never shows a
        // backward one.
        connected = connected || pad.connected();
        forward = std::max(forward, pad.leftStick().y);
    }
    bool connected = false;
    float forward = 0;

private:
    Engine& engine_;
};

TEST(ControllerInTheWindow, AControllerAlreadyPluggedInIsOpenedByTheWindowAndFeedsThePad) {
    LogCapture quiet;
    ContextOptions gl;
    gl.visible = false;
    std::string why;
    // Only tries whether a context can be had: the returned owner is a temporary, so the context
    // is closed again before runWindow opens its own.
    if (!GlContext::open(gl, why)) GTEST_SKIP() << "no GL context: " << why;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    GameController first;  // someone else has SDL's controllers up already
    ASSERT_TRUE(first.open(nullptr));
    VirtualPad virtualPad;
    ASSERT_TRUE(virtualPad.plugged()) << SDL_GetError();
    // Pushed before the window opens and never moved again, so the run has to pick up a stick that
    // is already held.
    virtualPad.axis(SDL_CONTROLLER_AXIS_LEFTY, -1.f);

    testsupport::TestEngine engine{{.seed = 3, .screen = {160, 120}}};
    auto& probe = engine.addSystem<PadProbe>(engine);
    WindowOptions o;
    o.hidden = true;
    o.width = 160;
    o.height = 120;
    // Ends the run after six frames, so runWindow returns by itself.
    o.frames = 6;
    o.samples = 0;
    ASSERT_EQ(runWindow(engine, o), 0);
    EXPECT_TRUE(probe.connected);
    EXPECT_GT(probe.forward, 0.99f);
}

}  // namespace
