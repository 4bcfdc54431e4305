/*
 * Turns SwichGun's static fire request into rockets, frame by frame. onFrame writes the ammunition
 * text, spends a waiting request, then matches the seated rocket to the result. A launch clears
 * rocketActiveFlag and a timed sequence sets it again, so that flag is the lock between one launch
 * and the next. The object's own name picks the re-arm delay and whether a crosshair is drawn.
 */
#include "weapons/RocketLauncherThrough.h"

#include <string>

#include "foundation/HitCounter.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/gui/GuiStyle.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIText.h"
#include "weapons/SwichGun.h"

namespace game {

using namespace platform;

void RocketLauncherThrough::describe(Fields& f) {
    f.field("ammoText", ammoText)
        .field("CrosshairImg", CrosshairImg)
        .field("cannonball", cannonball)
        .field("bumbThrougSound", bumbThrougSound)
        .field("through", through)
        .field("rocketActive", rocketActive)
        .field("rocketActiveCube", rocketActiveCube)
        .field("rocketActiveFlag", rocketActiveFlag)
        .field("reloadAnim", reloadAnim)
        .field("takeIn", takeIn)
        .field("takeOut", takeOut)
        .field("idleAnim", idleAnim)
        .field("reloadSound", reloadSound)
        .field("takeInFlag", takeInFlag)
        .field("RocketLancherCount", RocketLancherCount)
        .field("force", force)
        .field("mySkin", mySkin)
        .field("model", model);
}

void RocketLauncherThrough::operations(Operations& ops) { ops.add("setBool", &RocketLauncherThrough::setBool); }

Animation* RocketLauncherThrough::clips() const { return model ? model->object().getComponent<Animation>() : nullptr; }

void RocketLauncherThrough::onStart() {
    if (Animation* anim = clips()) {
        // idleAnim is not in this list and keeps its own wrap mode. States are looked up by clip
        // name, the same key playClip plays by.
        for (const auto* clip : {reloadAnim.get(), takeIn.get(), takeOut.get()})
            if (clip)
                if (AnimationState* state = anim->state(clip->name)) state->wrapMode = WrapMode::Once;
    }
    // Taken once, so the right-hand number of the text stays put while rockets are spent: 3/3,
    // then 2/3.
    total = RocketLancherCount;
}

void RocketLauncherThrough::onFrame() {
    // Written before the request is handled, so a launch in this frame shows in the count one
    // frame later.
    ammoText->text = std::to_string(RocketLancherCount) + "/" + std::to_string(total);
    if (SwichGun::shoot) {
        handleFireRequest();
        // A request while unarmed is dropped, not kept for later.
        SwichGun::shoot = false;
    }
    // Comes after the request so that a launch hides the seated rocket in the same frame.
    seatRocket();
}

void RocketLauncherThrough::handleFireRequest() {
    if (!rocketActiveFlag) return;
    // rearmAfter arms an empty launcher too, so a request at zero still gets this far and is
    // answered with the idle clip.
    if (RocketLancherCount <= 0) {
        playClip(idleAnim);
        return;
    }
    launch();
}

void RocketLauncherThrough::launch() {
    Transform& tube = rocketActiveCube->transform();
    SceneObject* rocket = engine().spawn(*cannonball, tube.position(), tube.rotation());
    projectile = rocket;
    // Without a rocket or a body the push is skipped, but the shot still costs a rocket, sounds
    // and re-arms.
    if (rocket) {
        auto* body = rocket->getComponent<RigidBody>();
        if (!body) body = rocket->getComponentInChildren<RigidBody>();
        if (body) body->addForce(tube.forward() * force, ForceMode::Force);
    }
    PlayAudioClip(*this, bumbThrougSound, transform().position(), 1.f);
    // The count still includes the rocket just launched. Starting from 3, the launches at 3 and 2
    // play the reload clip; the one at 1 drops to 0 and plays the idle clip below instead.
    if (RocketLancherCount > 1) playClip(reloadAnim);
    PlayAudioClip(*this, reloadSound, transform().position(), 1.f);
    rocketActiveFlag = false;
    --RocketLancherCount;
    float delay = rearmDelay();
    if (delay >= 0.f) setBool(delay);
    if (RocketLancherCount <= 0) playClip(idleAnim);
}

float RocketLauncherThrough::rearmDelay() const {
    const std::string& name = object().name();
    if (name == "Hands+RPG") return 2.f;
    if (name == "arms@rpg") return 0.5f;
    if (name == "WeaponAnim") return 2.f;
    return -1.f;  // an unknown model fires once
}

// The seated rocket shows while armed with two or more left; with one left it
// keeps whatever it showed, so after the second-to-last launch it stays hidden.
void RocketLauncherThrough::seatRocket() {
    if (!rocketActiveFlag)
        rocketActive->setActive(false);
    else if (RocketLancherCount >= 2)
        rocketActive->setActive(true);
}

void RocketLauncherThrough::playClip(const std::shared_ptr<AnimationClip>& clip) {
    Animation* anim = clips();
    if (anim && clip) anim->Play(clip->name);
}

void RocketLauncherThrough::setBool(float time) { startSequence(rearmAfter(time)); }

Sequence RocketLauncherThrough::rearmAfter(float time) {
    co_await wait(time);
    rocketActiveFlag = true;
}

void RocketLauncherThrough::onGui() {
    if (HitCounter::isClearOrOver || object().name() == "arms@rpg" || !CrosshairImg) return;
    float w = GUI::screenWidth();
    float h = GUI::screenHeight();
    // Half the image is taken off the screen's centre: 64 by 64 on a 1280 by 720 screen starts at
    // 608, 328.
    float tw = static_cast<float>(CrosshairImg->width());
    float th = static_cast<float>(CrosshairImg->height());
    // Under the canvases, as the rifle's: a briefing panel covers it.
    GUI::DrawUnderlay({w / 2 - tw / 2, h / 2 - th / 2, tw, th}, CrosshairImg);
    GUI::setColor(Color::white());
}

}  // namespace game
