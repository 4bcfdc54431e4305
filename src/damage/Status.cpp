/*
 * Wears down hit points and carries out the death. Both ApplyDamage forms go through takeDamage,
 * which refuses hits on a creature already dead, and they call Dead only for the hit that brings
 * hp from above 0 to 0 or below. The form with a dead-body index also scores the kill; the other
 * draws an index at random. Dead ends the same way whatever index it gets.
 */
#include "damage/Status.h"

#include "foundation/IntMath.h"
#include "platform/anim/Animation.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace game {

namespace {
// Every clip a creature of the kit may be playing when it dies.
constexpr const char* kCreatureClips[] = {
    "run", "bite", "roar", "standBite", "howl", "idleLookArround", "jumpAttack", "walk", "biteHigh", "biteLow",
    "2LegsBiteAttack", "2LegsClawsAttackL", "4LegsBiteAttack", "4LegsClawsAttackR", "getHit", "attack3", "idle2",
    "swim", "idle1", "hornAttack2", "walking"};
}  // namespace

void Status::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("coins", coins)
        .field("deadbody", deadbody)
        .field("deadbodyRootName", deadbodyRootName)
        .field("hitsound", hitsound)
        .field("hp", hp)
        .field("velositydamage", velositydamage)
        .field("enemyDie", enemyDie)
        .field("DieOnBelt", DieOnBelt)
        .field("dieTimeAttack", dieTimeAttack)
        .field("dieTimeRunningState", dieTimeRunningState)
        .field("patrolBehaviour", patrolBehaviour)
        .field("marine", marine)
        .field("activationCode", activationCode)
        .field("regDoll", regDoll)
        .field("localCoins", localCoins)
        .field("actioncam", actioncam);
}

bool Status::takeDamage(int damage, platform::Vec3 velosity) {
    if (hp <= 0) return false;
    // Only accepted hits reach this line, so the stored push stays that of the last hit taken
    // alive.
    velositydamage = velosity;
    // hp may end below 0: 30 points less 45 damage leave -15, which is why death is tested as 0 or
    // less.
    hp = subtractSaturated(hp, damage);
    return true;
}

void Status::ApplyDamage(int damage, platform::Vec3 velosity) {
    if (!takeDamage(damage, velosity) || hp > 0) return;
    Dead(random().range(0, static_cast<int>(deadbody.size())));
}

void Status::ApplyDamage(int damage, platform::Vec3 velosity, int deadIndex) {
    // takeDamage has to be evaluated first, because the second test reads the hp it has just
    // lowered.
    if (!takeDamage(damage, velosity) || hp > 0) return;
    GamePlay::score = addSaturated(GamePlay::score, kKillScore);
    Dead(deadIndex);
}

void Status::Dead(int /*index*/) {
    auto* anim = getComponent<platform::Animation>();
    // Leaves before all the steps below: the behaviours stay enabled, no coins are paid and the
    // object remains.
    if (anim && anim->IsPlaying("MG_run")) return;
    if (anim)
        for (const char* clip : kCreatureClips) anim->Stop(clip);
    if (patrolBehaviour) patrolBehaviour->setEnabled(false);
    if (marine) marine->setEnabled(false);
    if (activationCode) activationCode->setEnabled(false);
    object().setTag("Untagged");
    if (coins) coins->coinss = addSaturated(coins->coinss, localCoins);
    PlayAudioClip(hitsound, transform().position(), kDeathSoundVolume);
    // Removal comes last, as the steps above still use this component's fields, its object and its
    // position.
    engine().destroy(&object());
}

void Status::PlayAudioClip(const std::shared_ptr<platform::AudioClip>& clip, platform::Vec3 position, float volume) {
    platform::PlayAudioClip(*this, clip, position, volume);
}

void Status::CopyTransformsRecurse(platform::Transform& src, platform::SceneObject& dst) {
    platform::Transform& to = dst.transform();
    to.setPosition(src.position());
    to.setRotation(src.rotation());
    auto* fromBody = src.object().getComponent<platform::RigidBody>();
    auto* toBody = dst.getComponent<platform::RigidBody>();
    // The bone first takes over the creature's motion, so the impulse on the root bone comes on
    // top of that velocity. Both bones need a body for the copy; the push needs only the
    // ragdoll's.
    if (fromBody && toBody) toBody->setVelocity(fromBody->velocity());
    if (toBody && dst.name() == deadbodyRootName) toBody->addForce(velositydamage, platform::ForceMode::Impulse);
    std::vector<platform::Transform*> children = to.children();
    for (platform::Transform* child : children) {
        for (platform::Transform* namesake : src.children()) {
            // Bones are paired by name, level by level, and the first namesake wins. A ragdoll
            // child without a namesake is skipped along with everything beneath it.
            if (namesake->object().name() == child->object().name()) {
                CopyTransformsRecurse(*namesake, child->object());
                break;
            }
        }
    }
}

}  // namespace game
