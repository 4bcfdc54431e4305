// The small master-volume setters and the level selection's immediate-mode
// overlay, on a scene of the shipped front end.
#include "frontend/FrontEndSession.h"

#include "frontend/menu/SoundManager.h"
#include "frontend/selection/SelectLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentSystem.h"

namespace frontend_test {
namespace {

// Runs single components inside a booted SelectScene and judges them by what they leave in the
// master volume, the preferences and the scene itself. Each test puts its component on a new
// object, then steps frames so that the component can act before the checks. Volume and
// preferences are shared by everything in a test, so the order of the writes decides what each
// check proves.
class SoundAndOverlayTest : public FrontEndSession {
protected:
    void SetUp() override {
        boot("SelectScene");
        frames(2);
    }
    template <class T>
    T& add(const char* name) {
        return *engine().createObject(name).addComponent<T>();
    }
};

TEST_F(SoundAndOverlayTest, TheVolumeSettersReadKeysNoComponentWrites) {
    // Starting from 0.8 makes the later 0 meaningful: it can only come from the component reading
    // an absent key.
    AudioListener::setVolume(0.8f);
    add<game::SoundManager>("Music");
    frames(1);
    EXPECT_FLOAT_EQ(masterVolume(), 0.f) << "\"MusicOn\" is absent";

    prefs().setFloat("SoundOn", 0.6f);
    add<game::Soundmanager2>("Sound");
    frames(1);
    EXPECT_FLOAT_EQ(masterVolume(), 0.6f);

    add<game::SelectLevelSoundManager>("Select");
    prefs().setFloat("SoundOn", 0.3f);
    frames(1);
    EXPECT_FLOAT_EQ(masterVolume(), 0.3f) << "every frame";
    // The stored value stays at 0.3 while the volume is pushed to 1 from outside, so the return to
    // 0.3 shows a write without any change of the key.
    AudioListener::setVolume(1.f);
    frames(1);
    EXPECT_FLOAT_EQ(masterVolume(), 0.3f);
}

TEST_F(SoundAndOverlayTest, TheOverlayReloadsTheSceneAndClearsTheLevelCoins) {
    std::string error;
    auto& assets = engine().system<ContentSystem>().assets();
    SceneObject& o = engine().createObject("LevelTools");
    auto* source = o.addComponent<AudioSource>();
    source->spatial = false;
    auto* overlay = o.addComponent<game::SelectLevel>();
    overlay->mySkin = assets.get<GUISkin>("LevelTools", error);
    overlay->buttonClick = assets.get<AudioClip>("ButtonClick", error);
    ASSERT_TRUE(overlay->mySkin && overlay->buttonClick) << error;
    frames(1);

    prefs().setInt("Coins", 340);
    tapFraction(0.02f, 0.23f, 0.12f, 0.1f);
    EXPECT_FALSE(prefs().hasKey("Coins"));
    EXPECT_TRUE(source->isPlaying()) << "the click";

    tapFraction(0.02f, 0.05f, 0.2f, 0.1f);
    // The scene name was the same before the tap, so it cannot prove a reload. The missing
    // LevelTools object does, since only this test created it.
    EXPECT_EQ(scene(), "SelectScene");
    EXPECT_EQ(engine().find("LevelTools"), nullptr) << "the scene was loaded again, as authored";
}

}  // namespace
}  // namespace frontend_test
