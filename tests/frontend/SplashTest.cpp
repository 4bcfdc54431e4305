// The logo and loading screen, the forwarding scene and the scene dresser.
#include "frontend/FrontEndSession.h"

#include "frontend/splash/SceneHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentSystem.h"
#include "platform/gui/Gui.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace frontend_test {
namespace {

// Checks what the front end shows between program start and menu: the timed logo, the scene that
// only forwards, and the variant of backdrop, music and sky that the menu wears. Most tests boot a
// shipped scene, advance frames or seconds and read the scene name, draw list or objects. The
// dresser is also built by hand through dress, which calls its wake step directly once the lists
// are filled.
class SplashTest : public FrontEndSession {};

TEST_F(SplashTest, TheProgramOpensAtTheLogoAndReachesTheMenuAfterFourSeconds) {
    boot("");
    EXPECT_EQ(scene(), "Logo");
    seconds(3.9);
    EXPECT_EQ(scene(), "Logo") << "four seconds from the first frame, not sooner";
    // The two waits add up to 4.1 seconds, so the change of scene is held between 3.9 and 4.1.
    seconds(0.2);
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(SplashTest, TheLoadingScreenWaitsWhileTimeStandsStill) {
    boot("Logo");
    // Six seconds are more than the four the logo needs, so a screen that counted unscaled time
    // would already have left.
    engine().time().setTimeScale(0);
    seconds(6);
    EXPECT_EQ(scene(), "Logo");
    engine().time().setTimeScale(1);
    // The full wait is needed again from here, because nothing was counted while the scale was
    // zero.
    seconds(4.1);
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(SplashTest, TheLogoFollowsTheScreenSize) {
    boot("Logo", {1920, 1080});
    frames(1);
    const Gui& gui = engine().system<Gui>();
    const GuiDrawCommand* logo = nullptr;
    // Commands without a texture are skipped before the name is read, and if several match, the
    // last one drawn is kept.
    for (const auto& c : gui.drawList())
        if (c.kind == GuiDrawKind::Texture && c.texture && c.texture->name == "Logo") logo = &c;
    ASSERT_NE(logo, nullptr);
    // The expected values are fractions of 1920 by 1080: x is 0.02 of the width (38.4), y 0.55 of
    // the height (594), and the size 0.35 by 0.25 (672 by 270).
    EXPECT_NEAR(logo->rect.x, 38.4f, 1e-3f);
    EXPECT_NEAR(logo->rect.y, 594.f, 1e-3f);
    EXPECT_NEAR(logo->rect.width, 672.f, 1e-3f);
    EXPECT_NEAR(logo->rect.height, 270.f, 1e-3f);
}

TEST_F(SplashTest, TheForwardingSceneIsNeverShown) {
    boot("Forward");
    // One frame is enough for the forwarding, so the scene name has already changed at the first
    // check.
    frames(1);
    EXPECT_EQ(scene(), "SelectScene");
}

TEST_F(SplashTest, TheMenuIsDressedWithTheFirstVariant) {
    boot("Menu");
    frames(1);
    EXPECT_TRUE(shown("MenuCanvas/BackdropDay"));
    EXPECT_FALSE(shown("MenuCanvas/BackdropDusk"));
    auto* music = engine().find("FrontEndMusic")->getComponent<AudioSource>();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, "bg1");
    EXPECT_TRUE(music->isPlaying());
    auto* air = engine().find("Air")->getComponent<RenderSettings>();
    auto& assets = engine().system<ContentSystem>().assets();
    std::string error;
    auto day = assets.get<Material>("DaySky", error);
    ASSERT_TRUE(day) << error;
    // The sky takes its top from the material's base colour and its horizon from the emission
    // colour.
    EXPECT_EQ(air->skyTopColor, day->color);
    EXPECT_EQ(air->skyHorizonColor, day->emission);
}

// A dresser built by hand, for lists the shipped scenes do not have.
struct Dressing {
    SceneObject* first;
    SceneObject* second;
    AudioSource* source;
};
// Appends both clip names to clipNames without clearing it, so a caller that passes the same
// vector twice collects four. The engine owns the objects; the returned pointers are good only
// while the scene holds them.
Dressing dress(Engine& engine, const std::string& firstClip, std::vector<std::string>& clipNames) {
    Dressing d{&engine.createObject("First"), &engine.createObject("Second"), nullptr};
    SceneObject& holder = engine.createObject("Dresser");
    d.source = holder.addComponent<AudioSource>();
    // With playing on awake turned off, a source that plays was started by the dresser.
    d.source->playOnAwake = false;
    auto* handler = holder.addComponent<game::SceneHandler>();
    handler->AllScens = {d.first, d.second};
    handler->audiomy = d.source;
    for (const std::string& name : {firstClip, std::string("other")}) {
        // 2205 samples at 22050 per second make a tenth of a second of silence.
        auto clip = std::make_shared<AudioClip>(22050, std::vector<int16_t>(2205, 0));
        clip->name = name;
        handler->clipsmy.push_back(clip);
        clipNames.push_back(name);
    }
    // The lists could be filled only after the component was added, so the wake step is called
    // here, when there is something to pick from.
    handler->onWake();
    return d;
}

TEST_F(SplashTest, TheDresserPicksTheStoredVariantAndQuietensBg2) {
    boot("Forward");
    std::vector<std::string> names;
    Dressing d = dress(engine(), "bg2", names);
    // No "location" has been stored yet, and the dresser then uses index 0: first object on,
    // second off, first clip.
    EXPECT_TRUE(d.first->activeSelf());
    EXPECT_FALSE(d.second->activeSelf());
    EXPECT_EQ(d.source->clip->name, "bg2");
    EXPECT_FLOAT_EQ(d.source->volume(), game::SceneHandler::kQuietClipVolume);

    // An index no list reaches leaves every variant off, with a line per list.
    prefs().setInt("location", 5);
    // Cleared so that the two messages looked for below must come from the second dresser.
    log.clear();
    Dressing far = dress(engine(), "bg1", names);
    EXPECT_FALSE(far.first->activeSelf());
    EXPECT_FALSE(far.second->activeSelf());
    EXPECT_FALSE(far.source->isPlaying());
    EXPECT_TRUE(log.contains("\"location\" 5 is outside AllScens"));
    EXPECT_TRUE(log.contains("\"location\" 5 is outside clipsmy"));
}

}  // namespace
}  // namespace frontend_test
