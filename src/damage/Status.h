// Status: the health of creatures (and of soldiers that switch between
// patrolling and attacking) hit through Hit_Body receivers. At 0 hit points
// it silences the creature's clips and behaviours, pays its coins into the
// level HUD, plays the death sound and removes the creature at once; it
// leaves no ragdoll. A creature killed while running its "MG_run" clip
// cannot die and ignores all later damage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/infantry/PatrolBehavior.h"
#include "enemies/props/ActivationCodeHitDown.h"
#include "missions/GamePlay.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class Status : public platform::Component {
public:
    static constexpr int kKillScore = 10;
    static constexpr float kDeathSoundVolume = 5.f;

    // ---- authored
    platform::Ref<GamePlay> coins;                            // the HUD that receives the coins
    std::vector<platform::Ref<platform::SceneObject>> deadbody;  // only its length is read
    std::string deadbodyRootName = "Root";
    std::shared_ptr<platform::AudioClip> hitsound;            // death sound
    int hp = 100;
    platform::Vec3 velositydamage{};                          // velocity of the last damaging hit
    std::shared_ptr<platform::AnimationClip> enemyDie;        // not read
    std::shared_ptr<platform::AnimationClip> DieOnBelt;       // not read
    float dieTimeAttack = 15;                                 // not read
    float dieTimeRunningState = 0;                            // not read
    platform::Ref<PatrolBehavior> patrolBehaviour;
    platform::Ref<MarineTroopHitDownToRun> marine;
    platform::Ref<ActivationCodeHitDown> activationCode;
    static inline int counter = 0;                            // not read
    platform::Ref<platform::SceneObject> regDoll;             // not read
    int localCoins = 0;                                       // coins the creature is worth
    platform::Ref<platform::SceneObject> actioncam;           // not read

    void describe(platform::Fields& f) override;
    static void resetStatics() { counter = 0; }
    static void describeStatics(platform::Fields& f) { f.field("counter", counter); }

    // Damage with a random dead-body index.
    void ApplyDamage(int damage, platform::Vec3 velosity);
    // Damage that also scores the kill.
    void ApplyDamage(int damage, platform::Vec3 velosity, int deadIndex);
    void Dead(int index);
    void PlayAudioClip(const std::shared_ptr<platform::AudioClip>& clip, platform::Vec3 position, float volume);
    // Poses a ragdoll like the creature, pushing its root bone with the last hit.
    void CopyTransformsRecurse(platform::Transform& src, platform::SceneObject& dst);

    bool isDead() const { return hp <= 0; }

private:
    // Steps shared by both forms: false when the creature was already dead.
    bool takeDamage(int damage, platform::Vec3 velosity);
};

}  // namespace game
