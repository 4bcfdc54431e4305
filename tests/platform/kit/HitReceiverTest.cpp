// The hit-receiver base every game receiver derives from: its root object,
// hit sounds and the decay effect at the point of impact.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "KitScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kit/HitReceiver.h"
#include "platform/kit/KitBullet.h"

namespace kit_test {
namespace {

std::shared_ptr<AudioClip> clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>(22050, std::vector<int16_t>(22050, 1000));
    c->name = name;
    return c;
}

struct HitReceiverTest : KitScene {
    AudioSystem& audio = engine.audio();

    // A bullet object flying along `direction` (not started: only its pose matters).
    KitBullet& bulletAlong(Vec3 direction) {
        SceneObject& b = object("Bullet");
        b.transform().setRotation(Quat::lookRotation(direction));
        return *b.addComponent<KitBullet>();
    }
};

// "root object: the object that owns the whole soldier, creature or vehicle.
// When authoring leaves it empty, it is set to the topmost ancestor of the
// receiver's object when the receiver wakes."
TEST_F(HitReceiverTest, ARootLeftEmptyIsTheTopmostAncestor) {
    SceneObject& soldier = object("Soldier");
    SceneObject& hips = object("Hips", {}, &soldier);
    SceneObject& spine = object("Spine1", {}, &hips);
    auto* onSpine = spine.addComponent<HitReceiver>();
    auto* onSoldier = soldier.addComponent<HitReceiver>();
    EXPECT_EQ(onSpine->rootObject.get(), &soldier);
    EXPECT_EQ(onSoldier->rootObject.get(), &soldier) << "a receiver on the top object is its own root";
}

TEST_F(HitReceiverTest, CopiesOfATemplateFindTheirOwnRoot) {
    SceneObject& soldier = engine.createTemplate("Soldier");
    SceneObject& spine = engine.createTemplate("Spine1", &soldier);
    SceneObject& head = engine.createTemplate("Head", &spine);
    spine.addComponent<HitReceiver>();                        // root left empty
    head.addComponent<HitReceiver>()->rootObject = &spine;    // authored inside the tree

    SceneObject* copy = engine.spawn(soldier, {5, 0, 0}, Quat::identity());
    ASSERT_TRUE(copy);
    Transform* copySpine = copy->transform().find("Spine1");
    Transform* copyHead = copy->transform().find("Spine1/Head");
    ASSERT_TRUE(copySpine && copyHead);
    EXPECT_EQ(copySpine->object().getComponent<HitReceiver>()->rootObject.get(), copy);
    EXPECT_EQ(copyHead->object().getComponent<HitReceiver>()->rootObject.get(), &copySpine->object())
        << "an authored root is kept, mapped into the copy";

    SceneObject& wave = object("Wave");
    SceneObject* nested = engine.spawn(soldier, {}, Quat::identity(), &wave);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->transform().find("Spine1")->object().getComponent<HitReceiver>()->rootObject.get(), &wave)
        << "topmost ancestor, even above the copy";
}

// "hit sounds: a list of clips. Its hit-sound operation takes a world
// position, creates a temporary sound object there that plays one clip of the
// list, and destroys that object after 3 seconds."
TEST_F(HitReceiverTest, TheHitSoundPlaysOnATemporaryObjectForThreeSeconds) {
    auto* receiver = object("Spine1").addComponent<HitReceiver>();
    receiver->hitSounds = {clip("thud")};
    receiver->hitSoundVolume = 0.7f;
    Ref<SceneObject> sound = receiver->playHitSound({3, 1, 8});
    ASSERT_TRUE(sound);
    expectNear(sound->transform().position(), {3, 1, 8}, 1e-5f);
    auto* source = sound->getComponent<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->clip, receiver->hitSounds[0]);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_FLOAT_EQ(source->minDistance, HitReceiver::kHitSoundMinDistance);

    frames(int(2.9f / kFrame));
    EXPECT_TRUE(sound);
    frames(int(0.2f / kFrame));
    EXPECT_FALSE(sound);
}

TEST_F(HitReceiverTest, EachHitSoundIsOneClipOfTheList) {
    auto* receiver = object("Spine1").addComponent<HitReceiver>();
    receiver->hitSounds = {clip("a"), clip("b"), clip("c")};
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        SceneObject* sound = receiver->playHitSound({});
        ASSERT_TRUE(sound);
        heard.insert(sound->getComponent<AudioSource>()->clip->name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(HitReceiverTest, NoSoundsListedMeansNoSoundObject) {
    auto* receiver = object("Spine1").addComponent<HitReceiver>();
    size_t before = engine.objectCount();
    EXPECT_EQ(receiver->playHitSound({}), nullptr);
    EXPECT_EQ(engine.objectCount(), before);
}

// "base hit effect: when a decay-effect template is set, a copy of it is
// spawned at the hit point, turned so that its forward direction is the
// bullet's flight direction minus 0.2 x the world up direction, and destroyed
// after the decay duration (default 10 seconds)."
TEST_F(HitReceiverTest, TheDecayEffectFacesAlongTheShotTiltedDownAndLastsTenSeconds) {
    SceneObject& decal = engine.createTemplate("BulletHole");
    auto* receiver = object("Door").addComponent<HitReceiver>();
    EXPECT_FLOAT_EQ(receiver->decayDuration, 10.f);
    receiver->decayEffect = &decal;
    const Vec3 flight = Vec3{0.6f, 0, 0.8f};
    RaycastHit hit;
    hit.point = {2, 1, 7};
    Ref<SceneObject> mark = receiver->baseHitEffect(hit, bulletAlong(flight));
    ASSERT_TRUE(mark);
    expectNear(mark->transform().position(), hit.point, 1e-5f, "at the hit point");
    expectNear(mark->transform().forward(), (flight - Vec3::up() * 0.2f).normalized(), 1e-4f, "facing");

    frames(int(9.9f / kFrame));
    EXPECT_TRUE(mark);
    frames(int(0.2f / kFrame));
    EXPECT_FALSE(mark);
}

TEST_F(HitReceiverTest, WithoutADecayTemplateThereIsNoEffect) {
    auto* receiver = object("Door").addComponent<HitReceiver>();
    KitBullet& bullet = bulletAlong(Vec3::forward());
    size_t before = engine.objectCount();
    EXPECT_EQ(receiver->baseHitEffect(RaycastHit{}, bullet), nullptr);
    EXPECT_EQ(engine.objectCount(), before);
}

TEST_F(HitReceiverTest, ThePlainReceiverSoundsAndMarksEveryHit) {
    SceneObject& decal = engine.createTemplate("BulletHole");
    auto* receiver = box("Crate", {0, 0, 10}, {1, 1, 1}).addComponent<HitReceiver>();
    receiver->hitSounds = {clip("thud")};
    receiver->decayEffect = &decal;
    SceneObject& b = object("Bullet");
    b.addComponent<KitBullet>();
    frames(3);
    SceneObject* mark = engine.find("BulletHole(Clone)");
    ASSERT_TRUE(mark);
    expectNear(mark->transform().position(), {0, 0, 9.5f}, 1e-3f);
    EXPECT_NE(engine.find("Hit sound"), nullptr);
}

}  // namespace
}  // namespace kit_test
