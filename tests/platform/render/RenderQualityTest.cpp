// The player's look settings as the renderer reads them from the store.
#include <gtest/gtest.h>

#include "platform/prefs/PrefStore.h"
#include "platform/render/RenderQuality.h"

using namespace platform;

namespace {

// Writes integers into an in-memory preference store and checks the look that
// RenderQuality::fromPrefs derives from them. The quality level decides clouds and the kind of
// shadow, while multisampling also depends on the player's anti-aliasing choice and the samples
// the window asks for. An anti-aliasing value of -1 means that the player has not chosen.
TEST(RenderQuality, AnUntouchedStoreGivesTheDefaultLookWithoutMultisampling) {
    auto prefs = PrefStore::inMemory();
    RenderQuality q = RenderQuality::fromPrefs(*prefs);
    EXPECT_EQ(q.level, RenderQuality::Default);
    EXPECT_EQ(q.antiAliasing, -1);
    EXPECT_TRUE(q.clouds());
    EXPECT_TRUE(q.blobShadows());
    EXPECT_FALSE(q.sunShadow());
    EXPECT_EQ(q.multisampling(4), 0) << "the default look holds its frame rate on a software renderer";
}

TEST(RenderQuality, StoredChoicesAreReadAndOddValuesTakeTheNearestLevel) {
    const struct {
        int stored;
        int level;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-3, 0}, {9, 2}};
    for (const auto& c : cases) {
        auto prefs = PrefStore::inMemory();
        // Values outside 0 to 2 are clamped: -3 becomes 0 and 9 becomes 2.
        prefs->setInt("Quality", c.stored);
        EXPECT_EQ(RenderQuality::fromPrefs(*prefs).level, c.level) << "stored " << c.stored;
    }
    auto prefs = PrefStore::inMemory();
    prefs->setInt("Quality", 2);
    RenderQuality high = RenderQuality::fromPrefs(*prefs);
    EXPECT_TRUE(high.sunShadow());
    EXPECT_FALSE(high.blobShadows()) << "the real shadow replaces the blob";
    prefs->setInt("Quality", 0);
    // The store has changed since high was read, so the settings are read again.
    EXPECT_FALSE(RenderQuality::fromPrefs(*prefs).clouds());
}

TEST(RenderQuality, AntiAliasingIsOnOrOffOnceThePlayerChose) {
    auto prefs = PrefStore::inMemory();
    prefs->setInt("AntiAliasing", 0);
    EXPECT_EQ(RenderQuality::fromPrefs(*prefs).antiAliasing, 0);
    prefs->setInt("AntiAliasing", 1);
    EXPECT_EQ(RenderQuality::fromPrefs(*prefs).antiAliasing, 1);
    // Unlike the quality level this is a switch, so 7 counts as on and becomes 1.
    prefs->setInt("AntiAliasing", 7);
    EXPECT_EQ(RenderQuality::fromPrefs(*prefs).antiAliasing, 1);
}

TEST(RenderQuality, MultisamplingComesWithHighQualityUnlessThePlayerChose) {
    const struct {
        int quality, antiAliasing, window, samples;
    } cases[] = {
        {0, -1, 4, 0}, {1, -1, 4, 0}, {2, -1, 4, 4}, {2, -1, 0, 0},  // the level decides; a window without any keeps none
        {1, 1, 4, 4},  {1, 1, 0, 4},  {0, 1, 8, 8},                  // on at any level, 4 where the window asks none
        {2, 0, 4, 0},                                                // off even at high
    };
    for (const auto& c : cases) {
        auto prefs = PrefStore::inMemory();
        prefs->setInt("Quality", c.quality);
        // For -1 the key is left unwritten, which is how a store looks before the player chooses.
        if (c.antiAliasing >= 0) prefs->setInt("AntiAliasing", c.antiAliasing);
        // For example, level 1 with anti-aliasing on and a window asking for 0 gives 4 samples,
        // while level 2 left to itself keeps that 0.
        EXPECT_EQ(RenderQuality::fromPrefs(*prefs).multisampling(c.window), c.samples)
            << "quality " << c.quality << ", anti-aliasing " << c.antiAliasing << ", window " << c.window;
    }
}

}  // namespace
