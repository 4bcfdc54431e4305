// Effect copies remove themselves once their particles and sounds are done;
// a looping sound does not hold them, a looping effect does.
#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RemoveWhenFinished.h"

using namespace platform;
using namespace audiotest;

namespace {

struct EffectCopy {
    SceneObject* object;
    ParticleEffect* effect;
};

EffectCopy burningCopy(AudioScene& scene, bool loopingEffect) {
    SceneObject& o = scene.engine.createObject("Fire(Clone)");
    auto* effect = o.addComponent<ParticleEffect>();
    effect->loop = loopingEffect;
    effect->duration = 1.f;
    effect->rate = 20;
    effect->lifetime = 0.5f;
    effect->Play();
    // A crackle child that loops: it ends with the copy.
    SceneObject& crackle = scene.engine.createObject("Crackle", &o);
    auto* sound = crackle.addComponent<AudioSource>();
    sound->clip = makeClip("crackle", 0.3f);
    sound->loop = true;
    sound->Play();
    o.addComponent<RemoveWhenFinished>();
    return {&o, effect};
}

TEST(RemoveWhenFinished, ACopyGoesWhenItsLastParticleHasDied) {
    AudioScene scene;
    Ref<SceneObject> copy = burningCopy(scene, false).object;
    scene.runSeconds(1.2f);  // emitting for 1 s, particles live 0.5 s
    ASSERT_TRUE(copy) << "particles are still alive";
    scene.runSeconds(0.5f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(scene.record.activeCount(), 0) << "the looping crackle stopped with it";
}

TEST(RemoveWhenFinished, ALoopingEffectStaysAndANonLoopingSoundIsWaitedFor) {
    AudioScene scene;
    Ref<SceneObject> looping = burningCopy(scene, true).object;
    SceneObject& boom = scene.engine.createObject("Boom(Clone)");
    auto* sound = boom.addComponent<AudioSource>();
    sound->clip = makeClip("boom", 2.f);
    sound->Play();
    boom.addComponent<RemoveWhenFinished>();
    Ref<SceneObject> boomAlive = &boom;

    scene.runSeconds(1.5f);
    EXPECT_TRUE(boomAlive) << "its sound plays on";
    scene.runSeconds(1.f);
    EXPECT_FALSE(boomAlive);
    scene.runSeconds(5.f);
    EXPECT_TRUE(looping);
}

}  // namespace
