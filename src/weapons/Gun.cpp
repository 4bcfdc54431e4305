#include "weapons/Gun.h"

#include <algorithm>
#include <cmath>

#include "foundation/HitCounter.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "weapons/NumberText.h"

namespace game {

using namespace platform;

// Shared by all guns and rewritten by each gun's onFrame, so other components can read the zoom
// state without holding a gun.
bool Gun::staticIsZooming = false;

namespace {
constexpr int kGunGuiDepth = 1;               // the touch zones (depth 0) draw over it
// Counted in frames, not seconds: a gap of 40 degrees is 36 after one frame and 32.4 after two.
constexpr float kFovEase = 0.1f;              // share of the way to the target fov per frame
constexpr float kZoomSensitivityPerDegree = 0.16f / 10.f;
constexpr float kMinPitch = 0.5f;             // the fire sound slows with the game, not below this
constexpr float kMuzzleFlashLife = 3.f;
constexpr float kShellLife = 5.f;
constexpr float kShellPush = 2.f;
constexpr float kShellSpin = 10.f;
// Compared with the same clip fraction as BoltTime, so BoltTime has to lie below this for the
// shell to leave before the bolt closes.
constexpr float kBoltDone = 0.9f;             // bolt clip fraction that chambers the cartridge
constexpr float kReloadDone = 0.8f;           // reload clip fraction that fills the clip
constexpr float kCycleFade = 0.5f;            // cross-fade into the bolt and reload clips
constexpr float kScopeScale = 1.8f;           // scope square edge, in screen heights
}  // namespace

void Gun::describe(Fields& f) {
    f.field("Active", Active)
        .field("Bullets", Bullets)
        .field("LifeTimeBullet", LifeTimeBullet)
        .field("Shell", Shell)
        .field("ShellSpawn", ShellSpawn)
        .field("MuzzlePoint", MuzzlePoint)
        .field("MuzzleFX", MuzzleFX)
        .field("NormalCamera", NormalCamera)
        .field("FireRate", FireRate)
        .field("KickPower", KickPower)
        .field("ZoomFOVLists", ZoomFOVLists)
        .field("IndexZoom", IndexZoom)
        .field("Offset", Offset)
        .field("CooldownTime", CooldownTime)
        .field("BoltTime", BoltTime)
        .field("CrosshairImg", CrosshairImg)
        .field("CrosshairZoom", CrosshairZoom)
        .field("HideGunWhileZooming", HideGunWhileZooming)
        .field("SoundGunFire", SoundGunFire)
        .field("SoundBoltEnd", SoundBoltEnd)
        .field("SoundBoltStart", SoundBoltStart)
        .field("SoundReloadStart", SoundReloadStart)
        .field("SoundReloadEnd", SoundReloadEnd)
        .field("MouseSensitive", MouseSensitive)
        .field("Zooming", Zooming)
        .field("SemiAuto", SemiAuto)
        .field("InfinityAmmo", InfinityAmmo)
        .field("BulletNum", BulletNum)
        .field("Spread", Spread)
        .field("Clip", Clip)
        .field("ClipSize", ClipSize)
        .field("AmmoIn", AmmoIn)
        .field("AmmoPack", AmmoPack)
        .field("AmmoPackMax", AmmoPackMax)
        .field("fovTemp", fovTemp)
        .field("IdlePose", IdlePose)
        .field("ShootPose", ShootPose)
        .field("ReloadPose", ReloadPose)
        .field("BoltPose", BoltPose)
        .field("positive", positive)
        .field("negative", negative)
        .field("FPSmotor", FPSmotor);
}

void Gun::operations(Operations& ops) {
    ops.add("SetActive", &Gun::SetActive);
    ops.add("Shoot", &Gun::Shoot);
    ops.add("Reload", &Gun::Reload);
    ops.add("Zoom", &Gun::Zoom);
    ops.add("ZoomToggle", &Gun::ZoomToggle);
    ops.add("ZoomToggleMy", &Gun::ZoomToggleMy);
    ops.add("ZoomToggleMy2", &Gun::ZoomToggleMy2);
    ops.add("ZoomToggleMy3", &Gun::ZoomToggleMy3);
    ops.add("ZoomDelta", &Gun::ZoomDelta);
    ops.add("OffsetAdjust", &Gun::OffsetAdjust);
}

// ---- life ------------------------------------------------------------------

void Gun::onWake() {
    // Record first: after lowerModel the position is one unit too low, and the sway would settle
    // there.
    recordRestPose();
    lowerModel();
}

// Both onWake and SetActive call this, whichever comes first. The guard keeps a later call from
// taking a lowered or swaying pose as the rest pose.
void Gun::recordRestPose() {
    if (restRecorded_) return;
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    restRecorded_ = true;
}

// The model rises into view from one unit below its rest position (sway).
void Gun::lowerModel() { transform().setLocalPosition(positionTemp - Vec3::up()); }

void Gun::onStart() {
    positive = true;
    negative = false;
    // Clip players here animate whether or not they are seen, so nothing to
    // switch on for the off-screen case.
    if (auto* motor = transform().root().object().getComponentInChildren<FirstPersonController>()) FPSmotor = motor;
    Zooming = false;
    if (auto* source = getComponent<AudioSource>()) audiosource = source;
    // The camera's own field of view replaces the described value and becomes what zooming out and
    // SetActive return to.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // The chamber holds one round at most.
    if (AmmoIn > 1) AmmoIn = 1;
}

// Brings the rifle up or puts it away; either way the zoom is reset and the model starts low.
// gunState and the rounds are kept, so a rifle put away during a reload is still reloading when it
// returns.
void Gun::SetActive(bool active) {
    // A gun switched away before it ever woke must not take the lowered
    // pose as its rest pose when it first comes up.
    recordRestPose();
    Active = active;
    object().setActive(active);
    Zooming = false;
    IndexZoom = 0;
    lowerModel();
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

// ---- firing ----------------------------------------------------------------

// With a finite reserve that has run dry, what is still loaded fires; once
// it is spent the rifle is empty.
bool Gun::reserveDry() const { return !InfinityAmmo && AmmoPack <= 0; }

// Rounds in the clip do not count here: with AmmoPack at 0 they can fire only after the bolt has
// moved one into the chamber.
bool Gun::hasCartridges() const { return AmmoPack != 0 || AmmoIn > 0; }

void Gun::Shoot() {
    // A rifle whose rig is put away (the launcher is up) stays `Active` but
    // is out of the player's hands: it must not fire unseen.
    if (!Active || !object().activeInHierarchy()) return;
    // timefire changes only when a cartridge fires, so refused presses do not lengthen the wait.
    // With FireRate 0.2 and a shot at 10.0 s, the next can come just after 10.2 s.
    if (!(time().time() > timefire + static_cast<double>(FireRate))) return;
    if (!hasCartridges() || gunState != kReady) return;

    if (AmmoIn > 0) fireCartridge();
    // Must follow the shot: an empty clip replaces the kCooldown that fireCartridge set, so the
    // last round leads straight to a reload request.
    if (Clip <= 0) gunState = kReloadRequest;
}

// Spends one cartridge, which launches BulletNum bullets, each with its own spread and muzzle
// flash. The caller has checked that the chamber is loaded.
void Gun::fireCartridge() {
    if (FPSmotor) FPSmotor->stun(KickPower);
    if (SoundGunFire && audiosource) audiosource->PlayOneShot(SoundGunFire);
    for (int i = 0; i < BulletNum; ++i) {
        if (!Bullets) continue;
        launchBullet(*Bullets);
        showMuzzleFlash();
    }
    // Lets the next bolt cycle throw its one shell.
    boltout = false;
    if (auto* anim = clips()) {
        anim->Stop();
        anim->Play(ShootPose);
    }
    timefire = time().time();
    cooldowntime = timefire;
    // Semi-automatic fire ejects and chambers at once, with no cooldown or bolt. With Clip 1 and a
    // dry reserve, one shot leaves Clip 0 and AmmoIn 1; the next finds the clip empty and clears
    // AmmoIn.
    if (SemiAuto) {
        throwOutShell();
        if (Clip <= 0) {
            gunState = kReloadRequest;
            if (reserveDry()) AmmoIn = 0;  // nothing left to chamber
        } else {
            AmmoIn = 1;
            --Clip;
        }
    } else {
        // The shell stays in until boltStep throws it out.
        gunState = kCooldown;
        --AmmoIn;
    }
}

// The bullet starts at the centre of the camera's view, not at the muzzle, so it follows the
// crosshair. NormalCamera must be set.
void Gun::launchBullet(SceneObject& bullets) {
    Camera& camera = *NormalCamera;
    const Screen& screen = engine().screen();
    Vec3 centre(static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2), 0.f);
    Vec3 start = camera.screenToWorldPoint(centre);
    Quat facing = camera.transform().rotation();
    SceneObject* copy = engine().spawn(bullets, start, facing);
    if (!copy) return;
    float rx = static_cast<float>(random().range(-Spread, Spread));
    float ry = static_cast<float>(random().range(-Spread, Spread));
    float rz = static_cast<float>(random().range(-Spread, Spread));
    // Offset and spread count in thousandths of the unit forward vector: an Offset.x of 5 adds
    // 0.005 to its x before normalizing.
    Vec3 aim = camera.transform().forward() + Vec3(Offset.x + rx, Offset.y + ry, rz) * 0.001f;
    copy->transform().setRotation(Quat::lookRotation(aim.normalized()));
    engine().destroy(copy, LifeTimeBullet);
}

void Gun::showMuzzleFlash() {
    if (!MuzzleFX || !MuzzlePoint) return;
    SceneObject* flash = engine().spawn(*MuzzleFX, MuzzlePoint->position(), MuzzlePoint->rotation());
    if (!flash) return;
    // Parented so that the flash moves with the rifle while it lasts.
    flash->transform().setParent(MuzzlePoint.get(), true);
    engine().destroy(flash, kMuzzleFlashLife);
}

// Called at the shot by a semi-automatic rifle and partway through the bolt clip by the others.
// Without a Shell or ShellSpawn nothing is thrown.
void Gun::throwOutShell() {
    if (!Shell || !ShellSpawn) return;
    SceneObject* shell = engine().spawn(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (!shell) return;
    if (auto* body = shell->getComponent<RigidBody>()) {
        body->addForce(ShellSpawn->right() * kShellPush);
        body->addTorque(random().rotation().eulerAngles() * kShellSpin);
    }
    engine().destroy(shell, kShellLife);
}

// Only makes the request, and only from kReady, so a press during cooldown, bolt or reload is
// ignored. The next active onFrame acts on it.
void Gun::Reload() {
    if (gunState != kReady) return;
    // A manual reload throws away the chambered round and the rest of the clip.
    AmmoIn = 0;
    Clip = 0;
    gunState = kReloadRequest;
}

// ---- zoom ------------------------------------------------------------------

int Gun::lastZoomIndex() const { return static_cast<int>(ZoomFOVLists.size()) - 1; }

// Leaves IndexZoom alone, so the scope comes back at the step it had.
void Gun::Zoom() { Zooming = !Zooming; }
void Gun::ZoomToggleMy() { Zooming = !Zooming; }

// Steps through the list and then drops the scope. With three steps, starting unzoomed at 0,
// presses give step 1, step 2, then off and back to 0. An empty list has last index -1 and ends in
// the final branch.
void Gun::ZoomToggle() {
    if (IndexZoom < lastZoomIndex()) {
        Zooming = true;
        ++IndexZoom;
    } else if (!Zooming && lastZoomIndex() == 0) {
        // A one-step scope has no step to go to: the press still brings it
        // up. A longer list dropped at its last step goes back to step 0.
        Zooming = true;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

// Moves the step but not Zooming, so a step taken with the scope down shows when it next comes up.
// At the last step nothing changes.
void Gun::ZoomToggleMy2() {
    if (IndexZoom < lastZoomIndex()) ++IndexZoom;
}

void Gun::ZoomToggleMy3() {
    if (IndexZoom > 0) --IndexZoom;
}

// Only the sign of plus matters, and each call moves one step; zero counts as down.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0)
        ZoomToggleMy2();
    else
        ZoomToggleMy3();
}

// Adds up over calls. launchBullet aims with the sum and drawScope prints it.
void Gun::OffsetAdjust(Vec2 adj) { Offset += adj; }

// ---- each frame --------------------------------------------------------------

void Gun::onFrame() {
    positive = IndexZoom < lastZoomIndex();
    negative = IndexZoom > 0;
    // Copied before the level-over check below, so the shared flag drops one frame after Zooming
    // does.
    staticIsZooming = Zooming;
    if (HitCounter::isClearOrOver) Zooming = false;
    if (HideGunWhileZooming && FPSmotor && NormalCamera->enabled()) FPSmotor->hideGun(!Zooming);

    Animation* anim = clips();
    // An inactive rifle, or one without a clip player, stops here: no firing cycle, sensitivity or
    // field of view update.
    if (!anim || !Active) return;
    // Comes first because starting a reload clears Zooming, which the sensitivity and zoom below
    // then follow in the same frame.
    advanceFiringCycle(*anim);
    if (FPSmotor) {
        // Set from last frame's zoom sensitivity; the fov step below updates it.
        float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = mult;
        FPSmotor->sensitivityYMult = mult;
        FPSmotor->aimNoise = Zooming;
    }
    easeFieldOfView();
    // At time scale 0.3 the pitch is 0.5; at 1 it is 1.
    if (audiosource) audiosource->pitch = std::max(time().timeScale(), kMinPitch);
}

void Gun::easeFieldOfView() {
    Camera& camera = *NormalCamera;
    if (!Zooming) {
        camera.fieldOfView = mathf::lerp(camera.fieldOfView, fovTemp, kFovEase);
        return;
    }
    if (ZoomFOVLists.empty()) return;
    // IndexZoom is a described field and may start outside the list.
    int step = std::clamp(IndexZoom, 0, lastZoomIndex());
    float zoomFov = ZoomFOVLists[static_cast<size_t>(step)];
    // A narrower view turns more slowly: at a zoom of 20 degrees the factor is 0.32 of
    // MouseSensitive, at 10 degrees 0.16.
    MouseSensitiveZoom = MouseSensitive * kZoomSensitivityPerDegree * zoomFov;
    camera.fieldOfView = mathf::lerp(camera.fieldOfView, zoomFov, kFovEase);
}

// Takes one step per frame. A bolt rifle goes from a shot through kCooldown, kReady and kBolt back
// to kReady; with an empty clip, kReloadRequest and kReloading come before the bolt.
void Gun::advanceFiringCycle(Animation& anim) {
    switch (gunState) {
        case kReady:
            // Still loaded: wait for Shoot. Otherwise the chamber is filled from the clip, or a
            // reload is requested if that is empty too.
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = kReloadRequest;
                break;
            }
            startBolt(anim);
            break;
        case kCooldown:
            if (time().time() >= cooldowntime + static_cast<double>(CooldownTime)) gunState = kReady;
            break;
        case kBolt:
            boltStep(anim);
            break;
        case kReloadRequest:
            // Without a reload clip or a reserve the request is dropped and the rounds stay as
            // they are, so a chambered one can still fire.
            if (!hasClip(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) {
                gunState = kReady;
                break;
            }
            startReloadClip(anim);
            // Played here and not in startReloadClip, so a clip restarted by reloadingStep does
            // not repeat the sound.
            play(SoundReloadStart);
            break;
        case kReloading:
            reloadingStep(anim);
            break;
        default:
            break;
    }
}

void Gun::startBolt(Animation& anim) {
    startClipAsDefault(anim, BoltPose);
    gunState = kBolt;
    if (FPSmotor && Zooming) kickView({0, 0, 20}, 0.2f);
    play(SoundBoltStart);
    // The round leaves the clip now but reaches AmmoIn only when boltStep ends, so during the bolt
    // neither count holds it. The caller has checked that Clip is above 0.
    --Clip;
}

void Gun::boltStep(Animation& anim) {
    anim.Play();  // keeps the default (bolt) clip playing
    float done = clipTime(anim, BoltPose);
    // The time test stays true for the rest of the clip; boltout limits it to one shell per cycle.
    if (done > BoltTime && Shell && ShellSpawn && !boltout) {
        throwOutShell();
        boltout = true;
        if (FPSmotor && Zooming) kickView({0, 0, -5}, 0.1f);
    }
    // A model without the bolt clip reads as 1 here, so it chambers on the first step.
    if (done > kBoltDone) {
        gunState = kReady;
        AmmoIn = 1;
        anim.CrossFade(IdlePose);
        play(SoundBoltEnd);
    }
}

void Gun::startReloadClip(Animation& anim) {
    startClipAsDefault(anim, ReloadPose);
    gunState = kReloading;
    Zooming = false;
}

void Gun::reloadingStep(Animation& anim) {
    // Ends the reload with no rounds added; clipTime would otherwise report the missing clip as
    // finished.
    if (!hasClip(ReloadPose)) {
        gunState = kReady;
        return;
    }
    // Starts over if something else has become the default clip. Rounds are added only at the end,
    // so a restart costs none.
    if (!anim.clip || anim.clip->name != ReloadPose) {
        startReloadClip(anim);
        return;
    }
    if (clipTime(anim, ReloadPose) > kReloadDone) finishReload(anim);
}

// Sets Clip rather than adding to it; every route into a reload has already emptied it. With
// ClipSize 5, a reserve of 12 becomes 7, then 2, and the third reload loads those 2 and leaves 0.
void Gun::finishReload(Animation& anim) {
    gunState = kReady;
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else if (AmmoPack < ClipSize) {
        Clip = AmmoPack;
        AmmoPack = 0;
    } else {
        Clip = ClipSize;
        AmmoPack -= ClipSize;
    }
    if (Clip > 0) {
        anim.CrossFade(IdlePose);
        play(SoundReloadEnd);
    }
}

// Callers check FPSmotor first.
void Gun::kickView(Vec3 rotation, float stun) {
    FPSmotor->forceRotation(rotation);
    FPSmotor->stun(stun);
}

void Gun::play(const std::shared_ptr<AudioClip>& sound) {
    if (sound && audiosource) audiosource->PlayOneShot(sound);
}

// ---- clips -------------------------------------------------------------------

Animation* Gun::clips() const { return getComponent<Animation>(); }

// Asks without logging, unlike clipTime, so it can be used to test for an optional clip.
bool Gun::hasClip(const std::string& name) const {
    Animation* anim = clips();
    return anim && anim->state(name) != nullptr;
}

// Makes the clip the default as well as fading to it: boltStep's plain Play and reloadingStep's
// name test depend on that. If it is missing, the old default stays and the caller still changes
// gunState.
void Gun::startClipAsDefault(Animation& anim, const std::string& name) {
    AnimationState* state = anim.state(name);
    if (!state) {
        warnMissingClip(name);
        return;
    }
    anim.clip = state->clip();
    anim.CrossFade(name, kCycleFade);
}

// How far a cycle clip has run. A clip the model lacks counts as run out,
// so the rifle does not hang in its cycle.
float Gun::clipTime(Animation& anim, const std::string& name) {
    if (const AnimationState* state = anim.state(name)) return state->normalizedTime();
    warnMissingClip(name);
    return 1.f;
}

void Gun::warnMissingClip(const std::string& name) {
    // Once only, since clipTime can run every frame.
    warnOnce("Gun on \"" + object().name() + "\": its clip player has no clip \"" + name + "\"");
}

// ---- weapon sway (fixed step) ------------------------------------------------

void Gun::onFixedStep() {
    if (!FPSmotor || !Active) return;
    FirstPersonController& motor = *FPSmotor;
    // Half the motor's speed, so the limits below mean faster than 4 and slower than 2 units a
    // second.
    float speed = mathf::clamp(motor.velocity().length() * 0.5f, 0.f, 10.f);
    float frequency = 1.f, amplitude = 0.1f;
    if (speed > 2.f) {
        frequency = 1.4f;
        amplitude = 0.2f;
    } else if (speed < 1.f) {
        // Frequency 0 freezes the bob: the cosine stays 1 and the sine 0, which holds the model
        // 0.015 above rest.
        frequency = 0.f;
        amplitude = 0.05f;
    }
    float t = static_cast<float>(time().time());
    // The vertical wave runs at twice the rate of the sideways one, giving two rises for each full
    // swing.
    float c = std::cos(frequency * t * 10.f);
    float s = std::sin(frequency * t * 5.f);
    float dt = time().fixedDeltaTime();

    Vec3 bob = positionTemp + Vec3(amplitude * s * 0.2f, amplitude * c * 0.3f, 0.f);
    // Closes 8% of the gap per step at a 0.02 s step. This same easing lifts a lowered model into
    // view.
    transform().setLocalPosition(Vec3::lerp(transform().localPosition(), bob, dt * 4.f));

    Vec3 rest = rotationTemp.eulerAngles();
    Vec3 turn = motor.viewAngleDelta();
    // Tilts the model by the latest view turn and rolls it 7 degrees for a full sideways move.
    Quat lean = Quat::euler(rest.x + turn.x, rest.y + turn.y, rest.z + motor.moveDirection().x * 7.f);
    transform().setLocalRotation(Quat::lerp(transform().localRotation(), lean, dt * 3.f));
}

// ---- GUI pass ----------------------------------------------------------------

bool Gun::drawsAim() const { return Active && NormalCamera && NormalCamera->enabled(); }
bool Gun::showsScope() const { return drawsAim() && Zooming && CrosshairZoom != nullptr; }

void Gun::onGui() {
    if (!drawsAim()) return;
    GUI::setDepth(kGunGuiDepth);
    float w = GUI::screenWidth();
    float h = GUI::screenHeight();
    if (!Zooming)
        drawCrosshair(w, h);
    else if (showsScope())
        drawScope(w, h);
}

void Gun::drawCrosshair(float w, float h) {
    if (!CrosshairImg) return;
    float tw = static_cast<float>(CrosshairImg->width());
    float th = static_cast<float>(CrosshairImg->height());
    GUI::setColor({1, 1, 1, 0.8f});
    // Level won or lost, or a panel open: no aid on screen (the tint stays).
    if (HitCounter::isClearOrOver) return;
    // Under the canvases: a briefing or story panel covers it.
    GUI::DrawUnderlay({w / 2 - tw / 2, h / 2 - th / 2, tw, th}, CrosshairImg);
    GUI::setColor(Color::white());
}

void Gun::drawScope(float w, float h) {
    float edge = kScopeScale * h;
    // The scope is the view, not a control: it lies under the canvases, so
    // the buttons in its black corners (pause, scope, weapon switch) stay in
    // sight. A screen wider than its square (phones of 18:9 and wider) would
    // show the magnified view on beside it: black there too.
    float side = (w - edge) / 2;
    if (side > 0) {
        GUI::DrawUnderlay({0, 0, side, h}, Color::black());
        GUI::DrawUnderlay({w - side, 0, side, h}, Color::black());
    }
    GUI::DrawUnderlay({w / 2 - edge / 2, h / 2 - edge / 2, edge, edge}, CrosshairZoom);
    float tw = CrosshairImg ? static_cast<float>(CrosshairImg->width()) : 0.f;
    float th = CrosshairImg ? static_cast<float>(CrosshairImg->height()) : 0.f;
    GUIStyle& label = GUI::skin().label;
    label.fontSize = 24;
    label.textColor = Color::black();
    GUI::Label({w / 2 - tw * 0.2f + 30, h / 2 - th * 0.2f, 200, 30},
               "H " + numberText(Offset.x) + " : V " + numberText(Offset.y));
}

}  // namespace game
