// Gun: one scoped rifle in the player's hands. It launches bullets from the
// centre of the view, runs its firing cycle (ready, cooldown, bolt, reload
// request, reloading) through the model's clips, zooms the view camera
// through its field-of-view steps, sways the model with the player's motion
// and draws the hip crosshair or the scope in the GUI pass.
//
// Commands come through the gun handle, never straight from the controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Animation;
class AudioClip;
class AudioSource;
class Camera;
class FirstPersonController;
class Operations;
class SceneObject;
class Texture;
class Transform;
}  // namespace platform

namespace game {

class Gun : public platform::Component {
public:
    // Firing-cycle states.
    enum State : int { kReady = 0, kCooldown = 1, kBolt = 2, kReloadRequest = 3, kReloading = 4 };

    // Zoom state of the gun whose frame ran last (the grenade button reads it).
    static bool staticIsZooming;

    bool Active = true;
    platform::Ref<platform::SceneObject> Bullets;  // bullet template (carries the kit bullet)
    float LifeTimeBullet = 5.f;                    // seconds a launched bullet lives
    platform::Ref<platform::SceneObject> Shell;    // spent-case template, needs a rigid body
    platform::Ref<platform::Transform> ShellSpawn; // its right axis is the ejection direction
    platform::Ref<platform::Transform> MuzzlePoint;
    platform::Ref<platform::SceneObject> MuzzleFX;
    platform::Ref<platform::Camera> NormalCamera;  // the view camera: shots start at its centre
    float FireRate = 0.2f;                         // least seconds between two shots
    float KickPower = 10.f;                        // view kick per shot
    std::vector<float> ZoomFOVLists;               // field of view per zoom step, degrees
    int IndexZoom = 0;
    platform::Vec2 Offset;                         // aim offset, thousandths of the forward axis
    float CooldownTime = 0.8f;                     // after a bolt-action shot, before the bolt
    float BoltTime = 0.35f;                        // bolt clip fraction at which the case flies
    std::shared_ptr<platform::Texture> CrosshairImg;
    std::shared_ptr<platform::Texture> CrosshairZoom;
    bool HideGunWhileZooming = true;
    std::shared_ptr<platform::AudioClip> SoundGunFire;
    std::shared_ptr<platform::AudioClip> SoundBoltEnd;
    std::shared_ptr<platform::AudioClip> SoundBoltStart;
    std::shared_ptr<platform::AudioClip> SoundReloadStart;
    std::shared_ptr<platform::AudioClip> SoundReloadEnd;
    float MouseSensitive = 1.f;                    // look multiplier while not zoomed
    bool Zooming = false;
    bool SemiAuto = false;                         // chambers the next cartridge without a bolt
    bool InfinityAmmo = true;                      // reloads do not draw on the reserve
    int BulletNum = 1;                             // bullets per shot
    int Spread = 0;                                // random spread per axis, thousandths
    int Clip = 30;                                 // cartridges in the magazine
    int ClipSize = 30;
    int AmmoIn = 1;                                // cartridge in the chamber, 0 or 1
    int AmmoPack = 90;                             // reserve
    int AmmoPackMax = 90;

private:
    float MouseSensitiveZoom = 0.5f;  // look multiplier while zoomed, follows the zoom step
    bool boltout = false;             // this bolt cycle's case is out
    double timefire = 0;              // game time of the last shot
    int gunState = kReady;
    platform::Ref<platform::AudioSource> audiosource;

public:
    float fovTemp = 60.f;             // the unzoomed field of view

private:
    double cooldowntime = 0;          // game time the cooldown began
    platform::Quat rotationTemp;      // rest pose of the model
    platform::Vec3 positionTemp;

public:
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    bool positive = false;            // a further zoom-in step exists
    bool negative = false;            // a zoom-out step exists
    platform::Ref<platform::FirstPersonController> FPSmotor;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    static void resetStatics() { staticIsZooming = false; }
    static void describeStatics(platform::Fields& f) { f.field("staticIsZooming", staticIsZooming); }

    void onWake() override;
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void onGui() override;

    // ---- operations
    void SetActive(bool active);
    void Shoot();
    void Reload();
    void Zoom();
    void ZoomToggle();
    void ZoomToggleMy();
    void ZoomToggleMy2();
    void ZoomToggleMy3();
    void ZoomDelta(int plus);
    void OffsetAdjust(platform::Vec2 adj);

    // ---- read-outs
    int state() const { return gunState; }
    float zoomSensitivity() const { return MouseSensitiveZoom; }
    double lastShotTime() const { return timefire; }
    // Whether this pass draws the gun's aid at all (an active gun seen
    // through an enabled view camera), and whether that aid is the scope
    // filling the view (zoomed, with a scope picture).
    bool drawsAim() const;
    bool showsScope() const;

private:
    void recordRestPose();
    void lowerModel();
    bool reserveDry() const;
    bool hasCartridges() const;
    void fireCartridge();
    void launchBullet(platform::SceneObject& bullets);
    void showMuzzleFlash();
    void throwOutShell();
    int lastZoomIndex() const;
    void easeFieldOfView();
    void advanceFiringCycle(platform::Animation& anim);
    void startBolt(platform::Animation& anim);
    void boltStep(platform::Animation& anim);
    void startReloadClip(platform::Animation& anim);
    void reloadingStep(platform::Animation& anim);
    void finishReload(platform::Animation& anim);
    void kickView(platform::Vec3 rotation, float stun);
    void play(const std::shared_ptr<platform::AudioClip>& sound);
    platform::Animation* clips() const;
    bool hasClip(const std::string& name) const;
    void startClipAsDefault(platform::Animation& anim, const std::string& name);
    float clipTime(platform::Animation& anim, const std::string& name);
    void warnMissingClip(const std::string& name);
    void drawCrosshair(float w, float h);
    void drawScope(float w, float h);

    bool restRecorded_ = false;
};

}  // namespace game
