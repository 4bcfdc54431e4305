#include "enemies/MarineTroopHitDownToRun.h"

#include <cstring>

#include "foundation/HitCounter.h"
#include "missions/hud/GamePlay.h"
#include "platform/anim/Animation.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Terrain.h"

namespace game {

using platform::Animation;
using platform::Quat;
using platform::RigidBody;
using platform::Vec3;

bool MarineTroopHitDownToRun::isZombieHitPlayer = false;
// Set by startArrivalHold and cleared by ReloadAnimStop, which the holding soldier schedules for
// itself.
bool MarineTroopHitDownToRun::isEnemyHitDown = false;
bool MarineTroopHitDownToRun::isAttck = false;
bool MarineTroopHitDownToRun::isEnemyAttack = false;

void MarineTroopHitDownToRun::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("animrun", animrun)
        .field("attackDist", attackDist)
        .field("player", player)
        .field("moveAnim", moveAnim)
        .field("attackAnim", attackAnim)
        .field("idleAnim", idleAnim)
        .field("zombieFootStep", zombieFootStep)
        .field("zombieAttack1", zombieAttack1)
        .field("zombieAttack2", zombieAttack2)
        .field("playerHit1", playerHit1)
        .field("playerHit2", playerHit2)
        .field("model", model)
        .field("_me", _me)
        .field("zombieForDist", zombieForDist)
        .field("playerForDist", playerForDist)
        .field("tempspeed", tempspeed)
        .field("zombieActivationDistance", zombieActivationDistance)
        .field("localSpeed", localSpeed)
        .field("isZombieHit", isZombieHit)
        .field("isZombieRun", isZombieRun)
        .field("isDrawBloodTexture", isDrawBloodTexture)
        .field("isEnemyReloadComplete", isEnemyReloadComplete)
        .field("checkAudio", checkAudio)
        .field("time", time)
        .field("alpha", alpha)
        .field("attack", attack)
        .field("muzzelFlash", muzzelFlash)
        .field("healthDecrease", healthDecrease)
        .field("damage", damage);
}

// The delayed calls below pass these names as text, so a name changed here must be changed in its
// invoke call as well.
void MarineTroopHitDownToRun::operations(platform::Operations& ops) {
    ops.add("Attack", &MarineTroopHitDownToRun::Attack);
    ops.add("MuzelFlash", &MarineTroopHitDownToRun::MuzelFlash);
    ops.add("ReloadAnimStop", &MarineTroopHitDownToRun::ReloadAnimStop);
    ops.add("SoliderHitPlayer", &MarineTroopHitDownToRun::SoliderHitPlayer);
}

// Statics are shared by the soldiers of every level and are not reset when
// a level starts; this is the program-start state.
void MarineTroopHitDownToRun::resetStatics() {
    isZombieHitPlayer = false;
    isEnemyHitDown = false;
    isAttck = false;
    isEnemyAttack = false;
}

void MarineTroopHitDownToRun::describeStatics(platform::Fields& f) {
    f.field("isZombieHitPlayer", isZombieHitPlayer)
        .field("isEnemyHitDown", isEnemyHitDown)
        .field("isAttck", isAttck)
        .field("isEnemyAttack", isEnemyAttack);
}

void MarineTroopHitDownToRun::onEnable() {
    if (muzzelFlash) muzzelFlash->setActive(false);
    // Arms the attack sequence again: it starts once, then waits for the next enable.
    animrun = true;
}

void MarineTroopHitDownToRun::onDisable() {
    if (muzzelFlash) muzzelFlash->setActive(false);
}

void MarineTroopHitDownToRun::onStart() {
    platform::SceneObject* target = engine().find("Player");
    player = target ? &target->transform() : nullptr;
    // attackPlayer sets localSpeed to 0, so the authored speed is kept here for the later branches
    // to restore.
    tempspeed = localSpeed;
    if (!_me) _me = &transform();
    if (Animation* anim = modelAnimation()) {
        // A wrap mode is set only on a clip the model's animation already holds; a missing state
        // is passed over.
        if (moveAnim)
            if (auto* run = anim->state(moveAnim->name)) run->wrapMode = platform::WrapMode::Loop;
        if (idleAnim)
            if (auto* idle = anim->state(idleAnim->name)) idle->wrapMode = platform::WrapMode::Once;
    }
}

void MarineTroopHitDownToRun::onFrame() {
    // A scene without a "Player" gives the soldier nothing to run at.
    if (!player) {
        warnOnce("MarineTroopHitDownToRun on \"" + object().name() +
                 "\": no object named \"Player\"; the soldier stands still");
        return;
    }
    fetchAheadOfFrame();
    // The distance first: its maths covers the wait for the clip player.
    const bool outOfRange = distanceToPlayer() >= attackDist;
    Animation* anim = modelAnimation();
    rememberHints(anim, body());
    if (outOfRange) {
        runOverGround(anim);
    } else {
        if (anim && moveAnim) anim->Stop(moveAnim->name);
        if (animrun) {
            startSequence(QueueAnim(attackAnim));
            animrun = false;
        }
    }
    if (playerOutsideZone()) {
        freezeBody();
        return;
    }
    if (startArrivalHold()) return;
    if (distanceToPlayer() > attackDist && !isEnemyHitDown) {
        runInZone(anim);
        return;
    }
    // The mission levels' pause panels stop game time rather than raise the
    // HUD's flag: either way a paused level takes no health.
    bool paused = GamePlay::isPause || engine().time().timeScale() <= 0.f;
    if (distanceToPlayer() <= attackDist && !paused) {
        attackPlayer();
        return;
    }
    localSpeed = tempspeed;
}

void MarineTroopHitDownToRun::fetchAheadOfFrame() const {
    // A crowd's soldiers lie far apart in memory, so each handle checked
    // here would otherwise be a wait of its own, one after the other.
    auto ask = [](const void* at) {
        if (at) __builtin_prefetch(at);
    };
    ask(_me.token());
    ask(_me.rawUnchecked());
    ask(model.token());
    ask(model.rawUnchecked());
    ask(animationTokenHint_);
    ask(animationHint_);
    ask(bodyTokenHint_);
    ask(bodyHint_);
}

void MarineTroopHitDownToRun::rememberHints(const Animation* anim, const RigidBody* rb) {
    animationHint_ = anim;
    animationTokenHint_ = anim ? anim->lifeToken() : nullptr;
    bodyHint_ = rb;
    bodyTokenHint_ = rb ? rb->lifeToken() : nullptr;
}

void MarineTroopHitDownToRun::runOverGround(Animation* anim) {
    playMoveAnim(anim);
    turnTowardPlayer();
    if (RigidBody* rb = body()) {
        Vec3 at = rb->position();
        // Without an active terrain the body keeps its own height.
        if (auto* ground = platform::Terrain::active(engine())) at.y = ground->sampleHeight(at);
        requestStep(at);
    }
}

// The first soldier to reach attack range in its zone holds still for a
// while; until the hold ends no other soldier runs inside its zone.
bool MarineTroopHitDownToRun::startArrivalHold() {
    // isEnemyReloadComplete limits this soldier to one hold, while the shared isEnemyHitDown keeps
    // a second soldier from starting one during it.
    if (distanceToPlayer() > attackDist || isEnemyHitDown || isEnemyReloadComplete) return false;
    isEnemyHitDown = true;
    invoke("ReloadAnimStop", kArrivalHoldSeconds);
    freezeBody();
    if (RigidBody* rb = body()) rb->useGravity = false;
    isEnemyReloadComplete = true;
    return true;
}

// In the zone the soldier keeps its height: this request replaces the one
// over the ground made earlier in the frame.
void MarineTroopHitDownToRun::runInZone(Animation* anim) {
    RigidBody* rb = body();
    // Gravity would pull on a body that is meant to keep its height here.
    if (rb) rb->useGravity = false;
    if (modelPlaysHitReaction(anim)) return;
    localSpeed = tempspeed;
    // Undoes the freeze left by an earlier hold, attack or frame outside the zone.
    if (rb) rb->releaseConstraints();
    turnTowardPlayer();
    if (rb) requestStep(rb->position());
    playMoveAnim(anim);
}

// Drains the player's health once per frame, so the drain per second grows
// with the frame rate.
void MarineTroopHitDownToRun::attackPlayer() {
    localSpeed = 0;
    // A healthDecrease of 1 costs the player 30 a second at 30 frames and 60 at 60.
    HitCounter::playerHealthMy -= healthDecrease;
    // Playing the sound closes this gate and SoliderHitPlayer opens it again after
    // kAttackSoundSeconds, so the sound does not restart on each frame of the attack.
    if (checkAudio) {
        PlayAudioClip(zombieAttack1, transform().position(), 1.f);
        checkAudio = false;
        invoke("SoliderHitPlayer", kAttackSoundSeconds);
    }
    // localSpeed is 0 by now, so the step that Attack requests has no length and only the turn
    // takes effect.
    Attack();
    freezeBody();
}

void MarineTroopHitDownToRun::Attack() {
    // Attack is also registered as a named operation, so it cannot count on the check in onFrame.
    if (!player) return;
    turnTowardPlayer();
    if (RigidBody* rb = body()) requestStep(rb->position());
}

void MarineTroopHitDownToRun::MuzelFlash() {
    if (muzzelFlash) muzzelFlash->setActive(true);
}

void MarineTroopHitDownToRun::ReloadAnimStop() { isEnemyHitDown = false; }

void MarineTroopHitDownToRun::SoliderHitPlayer() { checkAudio = true; }

void MarineTroopHitDownToRun::PlayAudioClip(const std::shared_ptr<platform::AudioClip>& clip, Vec3 position,
                                            float volume) {
    platform::PlayAudioClip(*this, clip, position, volume);
}

// The clips are taken by value because the sequence lives on across its wait, after the caller's
// list may be gone. The second clip follows when the first has run its length, and only then is
// the muzzle flash scheduled; a single clip ends without one.
platform::Sequence MarineTroopHitDownToRun::QueueAnim(std::vector<std::shared_ptr<platform::AnimationClip>> clips) {
    if (clips.empty()) co_return;
    playAsCurrent(clips[0]);
    co_await wait(clips[0] ? clips[0]->playLength() : 0.f);
    if (clips.size() < 2) co_return;
    playAsCurrent(clips[1]);
    invoke("MuzelFlash", kMuzzleFlashDelay);
}

void MarineTroopHitDownToRun::playAsCurrent(const std::shared_ptr<platform::AnimationClip>& clip) {
    Animation* own = getComponent<Animation>();
    if (!own || !clip) return;
    // Adds the clip under its own name the first time, since Play finds it by that name. This is
    // the animation on the soldier's own object, not the model's.
    if (!own->state(clip->name)) own->AddClip(clip, clip->name);
    own->clip = clip;
    own->Play(clip->name);
}

// The data member `time` of this component hides Component::time().
float MarineTroopHitDownToRun::frameTime() const { return platform::Component::time().deltaTime(); }

float MarineTroopHitDownToRun::distanceToPlayer() const {
    return Vec3::distance(_me->position(), player->position());
}

// The zone is centred on its anchor, or on the soldier when none is set.
bool MarineTroopHitDownToRun::playerOutsideZone() const {
    // With no anchor the zone moves along with the soldier, and the test becomes its plain
    // distance to the player.
    Vec3 anchor = zombieForDist ? zombieForDist->position() : _me->position();
    return Vec3::distance(player->position(), anchor) > static_cast<float>(zombieActivationDistance);
}

Animation* MarineTroopHitDownToRun::modelAnimation() const {
    return model ? modelAnimation_.of(&model->object()) : nullptr;
}

RigidBody* MarineTroopHitDownToRun::body() const { return body_.of(&object()); }

bool MarineTroopHitDownToRun::modelPlaysHitReaction(const Animation* anim) const {
    return anim && (anim->IsPlaying("hit1") || anim->IsPlaying("fallBack") || anim->IsPlaying("fallToFace"));
}

// Slerps toward the player by frame time x 9 and keeps only the heading.
void MarineTroopHitDownToRun::turnTowardPlayer() {
    Quat look = lookAtPlayer(player->position() - _me->position());
    Quat facing = Quat::slerp(_me->rotation(), look, frameTime() * kTurnRate);
    _me->setEulerAngles({0.f, facing.headingDegrees(), 0.f});
}

Quat MarineTroopHitDownToRun::lookAtPlayer(Vec3 toPlayer) {
    // Bit for bit: the kept look holds only for the very same way.
    if (!look_.valid || std::memcmp(&look_.toPlayer, &toPlayer, sizeof toPlayer) != 0) {
        look_.toPlayer = toPlayer;
        look_.look = Quat::lookRotation(toPlayer);
        look_.valid = true;
    }
    return look_.look;
}

void MarineTroopHitDownToRun::requestStep(Vec3 from) {
    // Callers must have checked that a body exists, and must turn first, because the step follows
    // the current forward direction. At speed 4 a frame of 0.02 seconds moves 0.08.
    body()->movePosition(from + _me->forward() * (localSpeed * frameTime()));
}

void MarineTroopHitDownToRun::playMoveAnim(Animation* anim) {
    if (anim && moveAnim) anim->Play(moveAnim->name);
}

void MarineTroopHitDownToRun::freezeBody() {
    if (RigidBody* rb = body()) rb->freezeAll();
}

}  // namespace game
