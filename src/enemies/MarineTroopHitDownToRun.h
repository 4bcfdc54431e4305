// MarineTroopHitDownToRun: an enemy foot soldier. Each frame it runs straight
// at the player over the ground, stops at attack range and plays its firing
// clips with a muzzle flash; while the player stands inside the soldier's
// activation zone and the level is not paused it drains the player's health
// every frame, with an attack sound at most every 2 seconds. Its fire is not
// aimed: the drain is its whole effect on the player.
//
// The first soldier to arrive holds still for 2 seconds (the arrival hold),
// and while it does no other soldier runs inside its zone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Math.h"

namespace platform {
class Animation;
class Operations;
class RigidBody;
}

namespace game {

class MarineTroopHitDownToRun : public platform::Component {
public:
    static constexpr float kTurnRate = 9.f;           // fraction of the turn per second of frame time
    static constexpr float kArrivalHoldSeconds = 2.f;
    static constexpr float kAttackSoundSeconds = 2.f;  // least time between attack sounds
    static constexpr float kMuzzleFlashDelay = 0.5f;   // after the second firing clip starts

    // ---- authored
    bool animrun = true;          // the firing-clip queue may start; re-armed on every enable
    float attackDist = 5;         // attack range
    platform::Ref<platform::Transform> player;  // set to the object named "Player" on start
    std::shared_ptr<platform::AnimationClip> moveAnim;  // run clip, looping, on the model
    std::vector<std::shared_ptr<platform::AnimationClip>> attackAnim;  // firing clips, at least two
    std::shared_ptr<platform::AnimationClip> idleAnim;  // set to play once; never played here
    std::shared_ptr<platform::AudioClip> zombieFootStep;  // not played
    std::shared_ptr<platform::AudioClip> zombieAttack1;   // attack sound
    std::shared_ptr<platform::AudioClip> zombieAttack2;   // not played
    std::shared_ptr<platform::AudioClip> playerHit1;      // not played
    std::shared_ptr<platform::AudioClip> playerHit2;      // not played
    platform::Ref<platform::Transform> model;          // visible model with the run and hit clips
    platform::Ref<platform::Transform> _me;            // the transform turned and measured; own when empty
    platform::Ref<platform::Transform> zombieForDist;  // anchor of the activation zone
    platform::Ref<platform::Transform> playerForDist;  // not read
    float tempspeed = 0;                   // run speed to restore (localSpeed at start)
    int zombieActivationDistance = 60;     // radius of the activation zone
    float localSpeed = 5;                  // current run speed; 0 while attacking
    bool isZombieHit = false;              // not read
    bool isZombieRun = false;              // not read
    static bool isZombieHitPlayer;         // not read
    bool isDrawBloodTexture = false;       // not read
    static bool isEnemyHitDown;            // an arrival hold is in progress (all soldiers, all levels)
    bool isEnemyReloadComplete = false;    // this soldier has made its arrival hold; never cleared
    static bool isAttck;                   // not read
    static bool isEnemyAttack;             // not read
    bool checkAudio = true;                // the attack sound may play
    float time = 0;                        // not read (hides Component::time(); see frameTime())
    float alpha = 0;                       // not read
    bool attack = false;                   // not read
    platform::Ref<platform::SceneObject> muzzelFlash;  // shown after the second firing clip starts
    float healthDecrease = 0;              // player health removed per frame of attack
    float damage = 0.5f;                   // not read

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    static void resetStatics();
    static void describeStatics(platform::Fields& f);

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;

    // One attack step: turn toward the player and move at localSpeed.
    void Attack();
    void MuzelFlash();
    void ReloadAnimStop();
    void SoliderHitPlayer();
    // The shared positional sound routine.
    void PlayAudioClip(const std::shared_ptr<platform::AudioClip>& clip, platform::Vec3 position, float volume);
    // Plays the first firing clip, then the second with the muzzle flash.
    platform::Sequence QueueAnim(std::vector<std::shared_ptr<platform::AnimationClip>> clips);

private:
    float frameTime() const;
    float distanceToPlayer() const;
    bool playerOutsideZone() const;
    platform::Animation* modelAnimation() const;
    platform::RigidBody* body() const;
    bool modelPlaysHitReaction(const platform::Animation* anim) const;
    void turnTowardPlayer();
    // Move request from `from` along the soldier's heading at localSpeed.
    void requestStep(platform::Vec3 from);
    void playMoveAnim(platform::Animation* anim);
    void freezeBody();

    void runOverGround(platform::Animation* anim);
    bool startArrivalHold();
    void runInZone(platform::Animation* anim);
    void attackPlayer();
    // Makes `clip` the current clip of the soldier's own clip player and plays it.
    void playAsCurrent(const std::shared_ptr<platform::AnimationClip>& clip);

    // The look toward the player depends only on the way to it, and a
    // soldier often asks it with the very same bits again: its zone turns it
    // twice a frame from the same place, and a soldier held or frozen
    // outside its zone faces a still player frame after frame. The last look
    // is kept with the way it was worked out from, so a repeated question
    // gets exactly the same answer without the maths.
    struct LookMemo {
        platform::Vec3 toPlayer{};
        platform::Quat look{};
        bool valid = false;
    };
    platform::Quat lookAtPlayer(platform::Vec3 toPlayer);
    LookMemo look_;

    // Where last frame's clip player and body were, as hints only: the frame
    // asks the memory for them (and for the handles' life tokens) as it
    // starts, so the handles' checks further on do not each wait for memory
    // in turn. Never read through; a stale hint costs a wasted fetch.
    const void* animationHint_ = nullptr;
    const void* animationTokenHint_ = nullptr;
    const void* bodyHint_ = nullptr;
    const void* bodyTokenHint_ = nullptr;
    void fetchAheadOfFrame() const;
    void rememberHints(const platform::Animation* anim, const platform::RigidBody* rb);

    // Asked every frame: kept between frames.
    mutable platform::ComponentCache<platform::Animation> modelAnimation_;
    mutable platform::ComponentCache<platform::RigidBody> body_;
};

}  // namespace game
