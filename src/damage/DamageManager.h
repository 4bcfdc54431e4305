// DamageManager: the hit points and the death of one enemy soldier. It sits
// on the soldier's root object, where the body-part receivers find it.
//
// Death swaps the animated soldier for a copy of one of its ragdoll
// templates, posed bone by bone like the soldier, and reports the kill to the
// level's ScoreManager. A blast object tagged "Bomb" or "Rocket" that enters
// one of the soldier's triggers kills it at once, without score.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Operations;
}

namespace game {

class DamageManager : public platform::Component {
public:
    static constexpr float kRagdollLifeTime = 20.f;    // seconds a placed ragdoll stays
    static constexpr float kSoldierRemoveDelay = 1.f;  // seconds before the dead soldier is destroyed
    static constexpr int kFivefoldBodyIndex = 2;       // dead-body index whose kill scores x5
    static constexpr int kFivefoldFactor = 5;
    static constexpr int kHeadCoins = 50;              // coin figure shown for a head kill
    static constexpr int kBodyCoins = 10;              // ... and for a torso kill

    // ---- authored
    std::vector<platform::Ref<platform::SceneObject>> deadbody;  // ragdoll templates, chosen by dead-body index
    std::vector<std::shared_ptr<platform::AudioClip>> hitsound;  // kept with the soldier; not played here
    int hp = 100;                // the soldier is dead once this is 0 or below
    int Score = 10;              // base score of a kill
    float distancedamage = 0;    // distance of the last damaging shot (launch point to hit point)
    bool isHead = false;         // the last head/torso receiver hit was a head hit
    bool isTriggerBool = false;  // true only inside a blast kill: that kill scores nothing

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onFrame() override;
    void onTriggerEnter(platform::Collider& other) override;

    // Lowers hp without killing; the per-frame check performs the death.
    void ApplyDamage(int damage, platform::Vec3 velosity, float distance);
    // Lowers hp and, once it is 0 or below, dies at once with dead-body index `suffix`.
    void ApplyDamage(int damage, platform::Vec3 velosity, float distance, int suffix);
    // As above, after recording the head flag (recorded even on a dead soldier).
    void ApplyDamage(int damage, platform::Vec3 velosity, float distance, int suffix, bool isHeadLocal);

    // Ragdoll swap (when `suffix` names a template) and kill report.
    void Dead(int suffix);
    // Kill report only: the score of this kill to the level's ScoreManager.
    void AfterDead(int suffix);
    // Sets `dst`'s world pose to `src`'s, then recurses into children of the
    // same name, so a ragdoll with the soldier's bone names takes its pose.
    void CopyTransformsRecurse(platform::Transform& src, platform::SceneObject& dst);

    // The blast kill of the explosive weapons: ragdoll, no score, one
    // registered hit (and a special-forces kill in the two special-forces
    // scenes), whatever hp is left. Called on trigger entry of a "Bomb" or
    // "Rocket" object; weapons may also call it for a soldier they know is
    // inside a blast.
    void BlastKill();

    // True when `tag` is one of the blast tags that kill soldiers on contact.
    static bool isBlastTag(const std::string& tag);

    bool isDead() const { return hp <= 0; }
    // True once this soldier's kill has been reported (score and message).
    bool killReported() const { return killReported_; }

private:
    int randomBodyIndex();
    void placeRagdoll(int suffix);
    void removeSoldier();

    bool killReported_ = false;
};

}  // namespace game
