// The shooting range played headless, assembled exactly as the program does
// (every component type, every system, the shipped content), with a fresh
// in-memory store that names rifle pack 1, a fixed seed and a fixed frame.
//
// The player acts only through the screen: touch drags on the look pad,
// presses in the fire and zoom zones and taps on the HUD buttons, each played
// through a ScriptedInput. What the player aims at is worked out from where
// the target's collider is, the way a player looks at it; everything from the
// touch on travels the game's own road.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "damage/DamageManager.h"
#include "damage/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/Gui.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

namespace range_test {

using namespace platform;

constexpr uint64_t kSeed = 20240611;
constexpr float kFrame = 1.f / 60.f;  // the headless runner's default frame
constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

// Fingers of the scripted touches, one per control so they never mix.
constexpr int kAimFinger = 1;
constexpr int kFireFinger = 2;
constexpr int kZoomFinger = 3;
constexpr int kButtonFinger = 4;

class RangeSession : public ::testing::Test {
public:
    LogCapture log;
    Engine engine{EngineConfig{kSeed, Screen{kScreenW, kScreenH}}};

    void SetUp() override {
        Engine::resetStatics();  // program start: every static at its default
        engine.setPrefs(PrefStore::inMemory());
        engine.prefs().setInt("Player1", 1);
        app::SystemsConfig systems;
        systems.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
        std::string error;
        ASSERT_TRUE(app::addGameSystems(engine, std::move(systems), error)) << error;
        ASSERT_TRUE(app::startFirstScene(engine, "Range"));
        frames(1);
        player_ = engine.find("Player");
        ASSERT_NE(player_, nullptr);
        motor_ = player_->getComponent<FirstPersonController>();
        handle_ = player_->getComponent<game::GunHanddle>();
        touch_ = player_->getComponent<game::FPSInputControllerMobile>();
        ASSERT_TRUE(motor_ && handle_ && touch_);
        ASSERT_TRUE(handle_->CurrentGun) << "pack 1 was not armed";
    }

    // ---- time ------------------------------------------------------------
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    double now() { return engine.time().time(); }
    uint64_t frame() { return engine.time().frameCount(); }
    // Runs frames until `done` holds (checked after each frame); false when
    // `maxSeconds` of game time pass first.
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        double end = now() + maxSeconds;
        while (now() < end) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }

    // ---- the rig ---------------------------------------------------------
    SceneObject& player() { return *player_; }
    FirstPersonController& motor() { return *motor_; }
    game::GunHanddle& handle() { return *handle_; }
    game::Gun& gun() { return *handle_->CurrentGun; }
    Camera& view() { return *handle_->FPScamera; }
    Vec3 eye() { return view().transform().position(); }
    SceneObject& hud(const std::string& name) {
        Transform* t = player_->transform().findDeep(name);
        if (!t) throw MissingReference("no HUD object " + name);
        return t->object();
    }
    std::string hudText(const std::string& name) { return hud(name).getComponent<UIText>()->text; }
    // A text of the scene's own display (the score board).
    std::string boardText(const std::string& name) { return object(name).getComponent<UIText>()->text; }

    // ---- scripted touches --------------------------------------------------
    // Plays `script` (frame numbers relative to the next frame, 0 = next) and
    // runs the engine through it.
    void play(const InputScript& relative) {
        InputScript script;
        uint64_t next = frame() + 1;
        uint64_t last = next;
        for (ScriptedEvent e : relative.events) {
            e.frame += next;
            last = std::max(last, e.frame);
            script.events.push_back(std::move(e));
        }
        engine.addSystem<ScriptedInput>(engine, std::move(script));
        frames(static_cast<int>(last - frame()));
    }
    // A finger comes down at `at` (screen pixels) and is lifted a frame later.
    void tap(Vec2 at, int finger) {
        InputScript s;
        s.add(0, InputEvent::touchDown(finger, at));
        s.add(1, InputEvent::touchUp(finger));
        play(s);
    }
    void tapZone(TouchZone& zone, int finger) { tap(zone.screenRect().center(), finger); }
    void tapButton(const std::string& name) { tap(RectTransform::screenRectOf(hud(name)).center(), kButtonFinger); }
    void pressFire() { tapZone(touch_->touchShoot, kFireFinger); }
    void releaseInZoomZone() { tapZone(touch_->touchZoom, kZoomFinger); }

    // Look input per pixel of drag on the look pad, in degrees: the touch
    // controls' multiplier times the controller's sensitivity and the rifle's.
    float degreesPerPixel() const { return touch_->TouchSensMult * motor_->sensitivityX * motor_->sensitivityXMult; }

    // Drags on the look pad so that the view turns by (yaw, pitch) degrees.
    // The pad measures the finger against a reference that moves half-way to
    // it each frame, so a finger moved by D and held still adds up to 2 D of
    // drag: the finger moves by half the needed turn and rests there.
    void dragLook(float yawDegrees, float pitchDegrees) {
        Vec2 start = touch_->touchAim.screenRect().center();
        Vec2 turn = Vec2{yawDegrees, pitchDegrees} * (0.5f / degreesPerPixel());
        InputScript s;
        s.add(0, InputEvent::touchDown(kAimFinger, start));
        s.add(1, InputEvent::touchMove(kAimFinger, start + turn));
        s.add(45, InputEvent::touchUp(kAimFinger));
        play(s);
        frames(15);  // the controller's look smoothing settles
    }

    // Turns the view onto `target` by dragging, until the line of sight meets
    // `expected` (a collider, or any when null). Returns whether it does.
    bool aimAt(Vec3 target, const Collider* expected) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            Vec3 d = target - eye();
            float yaw = std::atan2(d.x, d.z) * kRad2Deg;
            float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;
            float dyaw = mathf::deltaAngle(motor_->targetYaw(), yaw);
            float dpitch = pitch - motor_->targetPitch();
            if (std::fabs(dyaw) > 1e-4f || std::fabs(dpitch) > 1e-4f) dragLook(dyaw, dpitch);
            if (!expected || sightLine() == expected) return true;
        }
        return false;
    }

    // The first collider on the line of sight, passing the player's own as
    // the bullets do.
    const Collider* sightLine() {
        auto& world = engine.system<PhysicsWorld>();
        Transform& cam = view().transform();
        for (const RaycastHit& hit : world.raycastAll(cam.position(), cam.forward(), 3000.f))
            if (hit.collider && !hit.collider->object().transform().root().object().compareTag("Player"))
                return hit.collider;
        return nullptr;
    }

    // Waits until the rifle can fire again and the last kick has died away;
    // false when that takes more than 10 s.
    [[nodiscard]] bool waitUntilReady() {
        return runUntil(
            [&] {
                game::Gun& g = gun();
                return g.state() == game::Gun::kReady && g.AmmoIn > 0 && now() > g.lastShotTime() + g.FireRate &&
                       std::fabs(motor_->stunKick()) < 0.002f && motor_->forcedRotation().length() < 0.002f;
            },
            10.0);
    }

    // ---- the range ---------------------------------------------------------
    SceneObject& object(const std::string& name) {
        SceneObject* o = engine.find(name);
        if (!o) throw MissingReference("no active object " + name);
        return *o;
    }
    SceneObject& bone(SceneObject& root, const std::string& name) {
        Transform* t = root.transform().findDeep(name);
        if (!t) throw MissingReference(root.name() + " has no bone " + name);
        return t->object();
    }
    // World centre of a collider's shape.
    static Vec3 centreOf(const Collider& c) { return c.transform().transformPoint(c.shape().center); }

    game::ScoreManager& scores() { return *engine.findObjectOfType<game::ScoreManager>(); }
    int stored(const char* key) { return engine.prefs().getInt(key); }

    // Live copies of templates whose names start with `prefix`.
    std::vector<SceneObject*> copies(const std::string& prefix) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine.sceneObjects())
            if (o->name().rfind(prefix, 0) == 0 && o->name().ends_with("(Clone)") && !o->isPendingDestroy())
                out.push_back(o);
        return out;
    }
    // The labels of the last GUI pass.
    std::vector<const GuiDrawCommand*> labelCommands() {
        std::vector<const GuiDrawCommand*> out;
        for (const GuiDrawCommand& c : engine.system<Gui>().drawList())
            if (c.kind == GuiDrawKind::Label) out.push_back(&c);
        return out;
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const GuiDrawCommand* c : labelCommands()) out.push_back(c->text);
        return out;
    }
    // Log lines other than the jeep-blast diagnostics, in order.
    std::vector<std::string> gameLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines())
            if (l != "DestroyJeep") out.push_back(l);
        return out;
    }

private:
    SceneObject* player_ = nullptr;
    FirstPersonController* motor_ = nullptr;
    game::GunHanddle* handle_ = nullptr;
    game::FPSInputControllerMobile* touch_ = nullptr;
};

}  // namespace range_test
