// Audio sources and the master volume, heard through the recording back end.
#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace audiotest;

namespace {

TEST(AudioVolume, SourceVolumeStaysWithinZeroAndOne) {
    AudioScene scene;
    AudioSource& s = scene.source("Music");
    // Each pair holds the volume set and the volume read back; values outside the range go to its
    // nearer end.
    const struct {
        float set, reads;
    } cases[] = {{0.3f, 0.3f}, {-0.5f, 0.f}, {1.7f, 1.f}, {0.f, 0.f}, {1.f, 1.f}};
    for (const auto& c : cases) {
        s.setVolume(c.set);
        EXPECT_FLOAT_EQ(s.volume(), c.reads) << "set " << c.set;
    }
}

TEST(AudioVolume, AStepwiseFadeEndsSilentAndNeverBelowZero) {
    AudioScene scene;
    AudioSource& music = scene.source("Music");
    // 250 steps of 0.005 add up to 1.25, more than a full volume, so the last steps try to go
    // below zero. Each set has to clamp, or the shortfall would build up.
    for (int frame = 0; frame < 250; ++frame) music.setVolume(music.volume() - 0.005f);
    EXPECT_FLOAT_EQ(music.volume(), 0.f);
    music.setVolume(1.f);
    EXPECT_FLOAT_EQ(music.volume(), 1.f) << "back to full in one step";
}

TEST(AudioVolume, AnAuthoredVolumeAboveOneReadsAsOne) {
    testsupport::TestEngine engine;
    auto* s = engine.createObject("Horn").addComponent<AudioSource>();
    // The described field points at the stored volume itself. Writing through it bypasses
    // setVolume() and its clamp, so volume() has to limit the value when it is read.
    Fields f;
    s->describe(f);
    *static_cast<float*>(f.find("volume")->ptr) = 3.f;
    EXPECT_FLOAT_EQ(s->volume(), 1.f);
}

TEST(AudioVolume, MasterVolumeClampsAndScalesWhatIsHeard) {
    AudioScene scene;
    AudioListener::setVolume(1.6f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    AudioListener::setVolume(-2.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);

    // The master volume multiplies the source's own: 0.8 times 0.5 gives a loudness of 0.4. The
    // sound is recorded with both the master volume and the result.
    AudioListener::setVolume(0.5f);
    AudioSource& gun = scene.source("Gun");
    gun.setVolume(0.8f);
    gun.clip = makeClip("shot", 0.3f);
    gun.Play();
    ASSERT_NE(scene.record.last(), nullptr);
    EXPECT_FLOAT_EQ(scene.record.last()->listenerVolume, 0.5f);
    EXPECT_FLOAT_EQ(scene.record.last()->loudness, 0.4f);
}

TEST(AudioVolume, MasterVolumeSurvivesASceneLoad) {
    AudioScene scene;
    // Both scenes are empty, as the change of scene alone matters here.
    scene.engine.scenes().add("Menu", [](std::string&) { return SceneBuild([](Engine&) {}); });
    scene.engine.scenes().add("Level", [](std::string&) { return SceneBuild([](Engine&) {}); });
    ASSERT_TRUE(scene.engine.startScene("Menu"));
    AudioListener::setVolume(0.25f);
    // The new scene is checked for after one step. The master volume does not belong to a scene,
    // so it keeps the 0.25 set under the old one.
    scene.engine.loadScene("Level");
    scene.engine.step(kFrame);
    EXPECT_EQ(scene.engine.activeSceneName(), "Level");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
}

TEST(AudioVolume, SettingTheMasterVolumeWithoutAudioSystemIsAClearError) {
    Engine engine;
    // Reading without an AudioSystem gives full volume, but setting throws, as there is nothing to
    // hold the value. The error has to name the system that is needed.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    try {
        AudioListener::setVolume(0.5f);
        FAIL() << "expected MissingReference";
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("AudioSystem"), std::string::npos);
    }
}

TEST(AudioPlay, PlayRecordsClipPlaceTimeLoudnessAndPitch) {
    AudioScene scene;
    // Running first makes the recorded time differ from 0, so a time that was never filled in
    // would be noticed.
    scene.runSeconds(0.5f);
    AudioSource& gun = scene.source("Rifle", {1, 2, 3});
    gun.clip = makeClip("fire", 0.4f);
    gun.setVolume(0.7f);
    gun.pitch = 0.5f;
    gun.minDistance = 5;
    gun.Play();

    const PlayedSound* p = scene.record.last();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->clip, "fire");
    EXPECT_EQ(p->source, "Rifle");
    EXPECT_EQ(p->frame, scene.engine.time().frameCount());
    EXPECT_NEAR(p->time, 0.5, 1e-3);
    EXPECT_EQ(p->position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p->volume, 0.7f);
    EXPECT_FLOAT_EQ(p->volumeScale, 1.f);
    // With a volume scale of 1 and the master at full, the loudness equals the source's volume.
    EXPECT_FLOAT_EQ(p->loudness, 0.7f);
    EXPECT_FLOAT_EQ(p->pitch, 0.5f);
    EXPECT_FLOAT_EQ(p->minDistance, 5.f);
    EXPECT_FALSE(p->loop);
    EXPECT_FALSE(p->oneShot);
    EXPECT_TRUE(gun.isPlaying());
}

TEST(AudioPlay, OneShotsLayerOnTopWithTheirVolumeScale) {
    AudioScene scene;
    AudioListener::setVolume(0.8f);
    AudioSource& hud = scene.source("HUD");
    hud.setVolume(0.5f);
    hud.clip = makeClip("music", 10.f);
    hud.Play();
    // The scale of 2 is kept as given and not clamped as a source volume is: 0.5 times 2 times the
    // master's 0.8 gives a loudness of 0.8.
    hud.PlayOneShot(makeClip("click", 0.1f), 2.f);
    hud.PlayOneShot(makeClip("click", 0.1f), 2.f);

    auto clicks = scene.record.playedClip("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0].oneShot);
    EXPECT_FLOAT_EQ(clicks[0].volumeScale, 2.f);
    EXPECT_FLOAT_EQ(clicks[0].loudness, 0.5f * 2.f * 0.8f);
    EXPECT_FALSE(scene.record.playedClip("music").at(0).stopped) << "a one-shot leaves the main clip playing";

    // 0.2 s outlasts both 0.1 s clicks, while the 10 s main clip keeps the source playing.
    scene.runSeconds(0.2f);
    EXPECT_TRUE(scene.record.playedClip("click").at(1).stopped);
    EXPECT_TRUE(hud.isPlaying());
}

TEST(AudioPlay, AOneShotAloneMakesTheSourcePlayUntilItEnds) {
    AudioScene scene;
    AudioSource& s = scene.source("Launcher");
    s.PlayOneShot(makeClip("whoosh", 0.25f));
    EXPECT_TRUE(s.isPlaying());
    scene.runSeconds(0.3f);
    EXPECT_FALSE(s.isPlaying());
    // When its last sound ends, the source must also drop out of the system's own count, not
    // merely report that it is silent.
    EXPECT_EQ(scene.audio.playingSourceCount(), 0u);
}

TEST(AudioPlay, AClipEndsAfterItsLengthInRealTimeAtItsPitch) {
    struct Case {
        float pitch, timeScale, secondsPlaying;
    };
    // The playing time is the clip's length over the pitch: 0.5 s lasts 0.25 s at pitch 2 and 1 s
    // at pitch 0.5. The last case stops game time, and the sound must still end after 0.5 s,
    // because sounds run on real time.
    const Case cases[] = {{1.f, 1.f, 0.5f}, {2.f, 1.f, 0.25f}, {0.5f, 1.f, 1.f}, {1.f, 0.f, 0.5f}};
    for (const auto& c : cases) {
        AudioScene scene;
        scene.engine.time().setTimeScale(c.timeScale);
        AudioSource& s = scene.source("Gun");
        s.clip = makeClip("fire", 0.5f);
        s.pitch = c.pitch;
        s.Play();
        // The source is checked 0.05 s before the expected end and again 0.05 s after it, so an
        // end that comes too early fails as well as one that comes too late.
        scene.runSeconds(c.secondsPlaying - 0.05f);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch << " time scale " << c.timeScale;
        scene.runSeconds(0.1f);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch << " time scale " << c.timeScale;
        EXPECT_TRUE(scene.record.last()->stopped);
    }
}

TEST(AudioPlay, ALoopingClipGoesRoundUntilStopped) {
    AudioScene scene;
    AudioSource& engineHum = scene.source("Tank");
    engineHum.clip = makeClip("hum", 1.f);
    engineHum.loop = true;
    engineHum.Play();
    scene.runSeconds(2.5f);
    EXPECT_TRUE(engineHum.isPlaying());
    // Unlike a clip player's normalised time, the source's time is wrapped: 2.5 s into a 1 s loop
    // reads 0.5.
    EXPECT_NEAR(engineHum.time(), 0.5f, 0.03f);
    EXPECT_TRUE(scene.record.last()->loop);
    engineHum.Stop();
    EXPECT_FALSE(engineHum.isPlaying());
    EXPECT_TRUE(scene.record.last()->stopped);
}

TEST(AudioPlay, PlayingAgainRestartsTheMainClip) {
    AudioScene scene;
    AudioSource& s = scene.source("Gun");
    s.clip = makeClip("fire", 1.f);
    s.Play();
    scene.runSeconds(0.5f);
    // A source has one main clip at a time, so the second Play ends the first sound and begins a
    // new record at time 0; it does not layer as a one-shot would.
    s.Play();
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    ASSERT_EQ(scene.record.played().size(), 2u);
    EXPECT_TRUE(scene.record.played()[0].stopped);
    EXPECT_FALSE(scene.record.played()[1].stopped);
}

TEST(AudioPlay, StopSilencesTheMainClipAndEveryOneShot) {
    AudioScene scene;
    AudioSource& s = scene.source("Gun");
    s.clip = makeClip("music", 5.f);
    s.Play();
    s.PlayOneShot(makeClip("click", 5.f));
    // One call has to end the main clip and the layered one-shot alike. Both last 5 s, so neither
    // could have run out by itself.
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(scene.record.activeCount(), 0);
}

TEST(AudioPlay, DeactivatingOrDestroyingTheObjectStopsItsSounds) {
    AudioScene scene;
    AudioSource& a = scene.source("Soldier");
    a.clip = makeClip("shout", 5.f);
    a.Play();
    // Deactivating must silence the source within the call, as no frame is stepped before the
    // count is checked.
    a.object().setActive(false);
    EXPECT_EQ(scene.record.activeCount(), 0);
    a.Play();  // an inactive source stays silent
    // The refused Play leaves no record at all, so the count stays at the one shout from before.
    EXPECT_EQ(scene.record.played().size(), 1u);

    AudioSource& b = scene.source("Heli");
    b.clip = makeClip("rotor", 5.f);
    b.Play();
    // Destroying is followed by a step before the check, and the run after it makes the system
    // update once more without the source.
    scene.engine.destroy(&b.object());
    scene.engine.step(kFrame);
    EXPECT_EQ(scene.record.activeCount(), 0);
    scene.runSeconds(0.1f);  // the system holds no stale source
    EXPECT_EQ(scene.audio.playingSourceCount(), 0u);
}

TEST(AudioPlay, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
    AudioScene scene;
    SceneObject& t = scene.engine.createTemplate("Explosion");
    auto* s = t.addComponent<AudioSource>();
    s->clip = makeClip("boom", 1.f);
    // playOnAwake is on unless it is changed, which is why the copy starts by itself.
    EXPECT_TRUE(s->playOnAwake);
    // The sound starts during spawn, with no frame stepped, and must already carry the spawn
    // position. The copy therefore has to be placed before it is enabled.
    SceneObject* copy = scene.engine.spawn(t, {4, 0, 0}, Quat::identity());
    EXPECT_TRUE(copy->getComponent<AudioSource>()->isPlaying());
    ASSERT_NE(scene.record.last(), nullptr);
    EXPECT_EQ(scene.record.last()->position, Vec3(4, 0, 0));
}

TEST(AudioPlay, NothingToPlayIsHarmless) {
    AudioScene scene;
    LogCapture log;
    AudioSource& s = scene.source("Empty");
    // A source with no clip set ignores Play. The null one-shot is ignored too, but it is logged,
    // since the caller handed it over explicitly.
    s.Play();
    s.PlayOneShot(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(scene.record.played().empty());
    EXPECT_TRUE(log.contains("PlayOneShot was given no clip"));
}

TEST(AudioPlay, WithoutAudioSystemASourceSaysSoOnceAndStaysSilent) {
    // A plain Engine has no AudioSystem. Two calls to Play may log one line between them, and
    // isPlaying() must not claim a sound that nobody plays.
    Engine engine;
    LogCapture log;
    auto* s = engine.createObject("Gun").addComponent<AudioSource>();
    s->clip = makeClip("fire", 1.f);
    s->Play();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no AudioSystem"));
}

TEST(AudioListenerPlace, TheNewestListenerIsWhereTheGameHears) {
    AudioScene scene;
    SceneObject& first = scene.engine.createObject("MenuCamera");
    first.transform().setPosition({1, 0, 0});
    first.addComponent<AudioListener>();
    SceneObject& player = scene.engine.createObject("PlayerCamera");
    player.transform().setPosition({0, 2, 0});
    // A yaw of 90 degrees turns forward onto +x. An x near 1 below therefore shows that the
    // listener's rotation reaches the back end along with its position.
    player.transform().setRotation(Quat::euler(0, 90, 0));
    player.addComponent<AudioListener>();
    scene.engine.step(kFrame);
    EXPECT_EQ(scene.record.listenerPosition(), Vec3(0, 2, 0));
    EXPECT_NEAR((scene.record.listenerRotation() * Vec3::forward()).x, 1.f, 1e-5f);

    // When the newest listener goes inactive, hearing falls back to the earlier one, which is
    // still active. The back end is told during a step, so one has to run before the check.
    player.setActive(false);
    scene.engine.step(kFrame);
    EXPECT_EQ(scene.record.listenerPosition(), Vec3(1, 0, 0));
}

}  // namespace
