#include "damage/DamageManager.h"

#include "foundation/IntMath.h"
#include "damage/ScoreManager.h"
#include "enemies/infantry/SoldierUniform.h"
#include "foundation/HitCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "weapons/HitMarker.h"

namespace game {

using platform::Collider;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

namespace {

// Blast kills in these scenes also count as special-forces kills.
bool countsBlastKillsAsSpecialForce(const std::string& scene) {
    return scene == "Mission1Level2" || scene == "Mission1Level4";
}

}  // namespace

void DamageManager::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("deadbody", deadbody)
        .field("hitsound", hitsound)
        .field("hp", hp)
        .field("Score", Score)
        .field("distancedamage", distancedamage)
        .field("isHead", isHead)
        .field("isTriggerBool", isTriggerBool);
}

void DamageManager::operations(platform::Operations& ops) {
    ops.add("Dead", &DamageManager::Dead);
    ops.add("AfterDead", &DamageManager::AfterDead);
    ops.add("BlastKill", &DamageManager::BlastKill);
}

bool DamageManager::isBlastTag(const std::string& tag) { return tag == "Bomb" || tag == "Rocket"; }

// A soldier brought to 0 by a damage form that does not kill at once dies here.
void DamageManager::onFrame() {
    if (hp <= 0) Dead(randomBodyIndex());
}

void DamageManager::onTriggerEnter(Collider& other) {
    if (isBlastTag(other.object().tag())) BlastKill();
}

void DamageManager::ApplyDamage(int damage, Vec3 /*velosity*/, float distance) {
    if (hp <= 0) return;  // a dead soldier takes no more damage
    distancedamage = distance;
    const int before = hp;
    hp = subtractSaturated(hp, damage);
    // A wound the soldier stands through is the player's hit marker's to
    // show; a kill has its own message.
    if (hp < before && hp > 0)
        if (auto* marker = engine().findObjectOfType<HitMarker>()) marker->soldierWounded(*this);
}

void DamageManager::ApplyDamage(int damage, Vec3 velosity, float distance, int suffix) {
    if (hp <= 0) return;
    ApplyDamage(damage, velosity, distance);
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int damage, Vec3 velosity, float distance, int suffix, bool isHeadLocal) {
    isHead = isHeadLocal;
    ApplyDamage(damage, velosity, distance, suffix);
}

void DamageManager::Dead(int suffix) {
    if (suffix >= 0 && suffix < static_cast<int>(deadbody.size())) {
        placeRagdoll(suffix);
        removeSoldier();
    } else if (deadbody.empty()) {
        // No ragdoll can ever be placed: the soldier goes without one rather
        // than standing dead in the scene and being reported every frame.
        warnOnce("DamageManager on \"" + object().name() +
                 "\": field \"deadbody\" is empty; the soldier is removed without a ragdoll");
        removeSoldier();
    }
    AfterDead(suffix);
}

void DamageManager::AfterDead(int suffix) {
    int killScore = suffix == kFivefoldBodyIndex ? multiplySaturated(Score, kFivefoldFactor) : Score;
    // A soldier whose dead-body index named no ragdoll stays up for one more
    // frame and dies again there; its kill is scored only once.
    if (!isTriggerBool && !killReported_) {
        if (auto* scores = engine().findObjectOfType<ScoreManager>()) {
            platform::Log::info(std::string("CheckISHead ") + (isHead ? "True" : "False"));
            scores->AddScore(killScore, distancedamage, isHead ? kHeadCoins : kBodyCoins);
            killReported_ = true;
        }
    }
    isTriggerBool = false;
}

void DamageManager::BlastKill() {
    isTriggerBool = true;
    Dead(randomBodyIndex());
    countUp(HitCounter::deathHitCounter);
    if (countsBlastKillsAsSpecialForce(engine().activeSceneName())) countUp(HitCounter::specialForceHitCounter);
    platform::Log::info("Hits " + std::to_string(HitCounter::deathHitCounter));
}

void DamageManager::CopyTransformsRecurse(Transform& src, SceneObject& dst) {
    Transform& to = dst.transform();
    to.setPosition(src.position());
    to.setRotation(src.rotation());
    // Children may be re-parented while posing; walk a copy of the list.
    std::vector<Transform*> children = to.children();
    for (Transform* child : children) {
        for (Transform* namesake : src.children()) {
            if (namesake->object().name() == child->object().name()) {
                CopyTransformsRecurse(*namesake, child->object());
                break;
            }
        }
    }
}

int DamageManager::randomBodyIndex() { return random().range(0, static_cast<int>(deadbody.size())); }

void DamageManager::placeRagdoll(int suffix) {
    const auto& body = deadbody[static_cast<size_t>(suffix)];
    if (!body) return;  // an empty slot in the list places nothing
    Transform& soldier = transform();
    SceneObject* copy = engine().spawn(*body, soldier.position(), soldier.rotation());
    if (!copy) return;
    CopyTransformsRecurse(soldier, *copy);
    SoldierUniform::dressLike(soldier, *copy);  // the body wears the soldier's kit
    engine().destroy(copy, kRagdollLifeTime);
}

void DamageManager::removeSoldier() {
    engine().destroy(&object(), kSoldierRemoveDelay);
    object().setActive(false);
}

}  // namespace game
