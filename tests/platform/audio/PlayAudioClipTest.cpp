// The shared positional sound routine.
#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "platform/audio/PlayAudioClip.h"

using namespace platform;
using namespace audiotest;

namespace {

// Any game component calls the routine for itself.
class Tank : public Component {};

TEST(PlayAudioClipRoutine, PlaysAtThePlaceAndOnceMoreOnTheCallersSource) {
    AudioScene scene;
    SceneObject& tank = scene.engine.createObject("Tank");
    tank.transform().setPosition({0, 0, 50});
    auto* caller = tank.addComponent<Tank>();
    auto* own = tank.addComponent<AudioSource>();
    own->setVolume(0.5f);
    auto boom = makeClip("boom", 0.5f);

    SceneObject& holder = PlayAudioClip(*caller, boom, {10, 0, 5}, 0.9f);

    EXPECT_EQ(holder.name(), "One shot audio");
    EXPECT_EQ(scene.engine.find("One shot audio"), &holder);
    EXPECT_EQ(holder.transform().position(), Vec3(10, 0, 5));
    auto* placed = holder.getComponent<AudioSource>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->clip, boom);
    EXPECT_FLOAT_EQ(placed->volume(), 0.9f);
    EXPECT_FLOAT_EQ(placed->minDistance, 20.f);
    EXPECT_TRUE(placed->isPlaying());

    const auto& played = scene.record.played();
    // The order counts too: index 0 is the sound at the given place, index 1 the one shot on the
    // caller's own source.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].source, "One shot audio");
    EXPECT_EQ(played[0].position, Vec3(10, 0, 5));
    // The 0.9 passed in is set as the new source's own volume, so the scale stays 1 and the
    // loudness is 0.9.
    EXPECT_FLOAT_EQ(played[0].volumeScale, 1.f);
    EXPECT_FLOAT_EQ(played[0].loudness, 0.9f);
    EXPECT_FLOAT_EQ(played[0].minDistance, 20.f);
    EXPECT_EQ(played[1].source, "Tank");
    EXPECT_TRUE(played[1].oneShot);
    EXPECT_EQ(played[1].clip, "boom");
    // The scale is 2 whatever volume was passed in: the 0.9 plays no part in this second sound,
    // which is heard from the tank and not from the given place.
    EXPECT_FLOAT_EQ(played[1].volumeScale, 2.f);
    EXPECT_FLOAT_EQ(played[1].loudness, 1.f) << "own volume 0.5 at scale 2";
    EXPECT_EQ(played[1].position, Vec3(0, 0, 50));
}

TEST(PlayAudioClipRoutine, TheCreatedObjectGoesOnceItsSoundHasPlayedOut) {
    AudioScene scene;
    auto* caller = scene.engine.createObject("Heli").addComponent<Tank>();
    PlayAudioClip(*caller, makeClip("rotor", 0.2f), {}, 1.f);
    PlayAudioClip(*caller, makeClip("rotor", 0.5f), {}, 1.f);
    scene.runSeconds(0.1f);
    // The three are Heli and one holder object for each of the two calls.
    EXPECT_EQ(scene.engine.findAllWithTag("Untagged").size(), 3u) << "both still playing";
    // 6 + 15 frames bring the time to 0.35 s, past the 0.2 s clip but short of the 0.5 s one.
    scene.runSeconds(0.25f);
    EXPECT_EQ(scene.engine.findAllWithTag("Untagged").size(), 2u) << "the short one has gone";
    ASSERT_NE(scene.engine.find("One shot audio"), nullptr);
    EXPECT_TRUE(scene.engine.find("One shot audio")->getComponent<AudioSource>()->isPlaying())
        << "the long one plays on to its end";
    // 18 more frames make 0.65 s, so the long clip is over too and Heli alone is left.
    scene.runSeconds(0.3f);
    EXPECT_EQ(scene.engine.findAllWithTag("Untagged").size(), 1u);
    EXPECT_EQ(scene.engine.find("One shot audio"), nullptr);
    EXPECT_EQ(scene.record.activeCount(), 0);
}

// With no source on the caller the second sound is left out, and the first must still play.
TEST(PlayAudioClipRoutine, ACallerWithoutAudioSourceOnlyPlaysAtThePlace) {
    AudioScene scene;
    auto* caller = scene.engine.createObject("Crate").addComponent<Tank>();
    PlayAudioClip(*caller, makeClip("crash", 0.5f), {1, 1, 1}, 1.f);
    ASSERT_EQ(scene.record.played().size(), 1u);
    EXPECT_EQ(scene.record.played()[0].source, "One shot audio");
}

TEST(PlayAudioClipRoutine, InsideASceneBuildTheSoundStartsWithTheScene) {
    AudioScene scene;
    Tank* caller = nullptr;
    scene.engine.buildScene([&] {
        caller = scene.engine.createObject("Tank").addComponent<Tank>();
        PlayAudioClip(*caller, makeClip("horn", 1.f), {}, 1.f);
    });
    // No frame is run after buildScene, so the sound must have started by the time that call
    // returns.
    ASSERT_EQ(scene.record.played().size(), 1u);
    EXPECT_TRUE(scene.engine.find("One shot audio")->getComponent<AudioSource>()->isPlaying());
}

}  // namespace
