// The level's score display: the distance-scaled kill score, the stored
// total, the best distance, its texts and the three-second kill message.
#include <gtest/gtest.h>

#include <climits>

#include "SoldierScene.h"
#include "platform/gui/GuiFacade.h"

namespace soldier_test {
namespace {

using ScoreManagerTest = SoldierScene;

// The kill message labels drawn in the last GUI pass.
std::vector<const GuiDrawCommand*> messageLabels(const Gui& gui) {
    // Text drawn by the GUI is told apart by its command kind. An empty result therefore means
    // that no message was on screen in that pass.
    std::vector<const GuiDrawCommand*> out;
    for (const auto& c : gui.drawList())
        if (c.kind == GuiDrawKind::Label) out.push_back(&c);
    return out;
}

TEST_F(ScoreManagerTest, KillScoreByDistanceTable) {
    struct Case {
        int score;
        float distance;
        int expected;
    };
    // The distance is divided by 10 and truncated, then 1 is added, so even a kill at distance 0
    // earns its base score. The multiplier is 1 up to 500, 2 up to 1000, 5 up to 1500 and 10
    // beyond, each limit belonging to the lower band.
    const Case cases[] = {
        {10, 120, 130},      // (12 + 1) x 10 x 1
        {50, 620, 6300},     // (62 + 1) x 50 x 2
        {10, 500, 510},      // exactly 500: multiplier 1
        {10, 501, 1020},     // just above: 2
        {10, 1000, 2020},    // exactly 1000: 2
        {10, 1000.5f, 5050}, // above 1000: 5
        {10, 1500, 7550},    // exactly 1500: 5
        {10, 1501, 15100},   // above 1500: 10
        {10, 9, 10},         // 0.9 truncates to 0
        {10, 10, 20},        // 1.0 is 1
        {10, 19.99f, 20},
        {10, 0, 10},
        {0, 700, 0},
    };
    ScoreManager& scores = scoreDisplay();
    frames(1);
    // The store starts empty here, so the level's score and the stored total must both match this
    // one running sum after every row.
    int total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        scores.AddScore(c.score, c.distance, 10);
        total += c.expected;
        EXPECT_EQ(scores.scorePlus, c.expected);
        EXPECT_EQ(ScoreManager::killScore(c.score, c.distance), c.expected);
        EXPECT_EQ(scores.Score, total);
        EXPECT_EQ(prefs().getInt(keys::TotalScore), total);
    }
}

TEST_F(ScoreManagerTest, ScoresStayWithinTheIntRangeInsteadOfTurningNegative) {
    ScoreManager& scores = scoreDisplay();
    frames(1);
    // Leaves room for 5, so both the single kill score and the stored total have to stop at the
    // limit.
    prefs().setInt(keys::TotalScore, INT_MAX - 5);
    scores.AddScore(10000000, 1800, 10);  // 181 x 10^7 x 10 is far beyond 32 bits
    EXPECT_EQ(scores.scorePlus, INT_MAX);
    EXPECT_EQ(prefs().getInt(keys::TotalScore), INT_MAX);
    // A tenth of this distance is far too large for an int, and C++ leaves such a conversion
    // undefined. The limit must therefore apply before the value becomes an integer.
    EXPECT_EQ(ScoreManager::killScore(10, 1e30f), INT_MAX);
}

TEST_F(ScoreManagerTest, TheLevelTotalsStartAtZeroWhileTheStoredTotalAccumulates) {
    prefs().setInt(keys::TotalScore, 1000);
    ScoreManager& scores = scoreDisplay();
    // These values stand for authored ones and must be gone after the first frame, when the
    // display starts. The stored total of 1000 has to survive the same start.
    scores.Score = 77;
    scores.BestDistance = 900;
    frames(1);
    EXPECT_EQ(scores.Score, 0);
    EXPECT_EQ(scores.BestDistance, 0.f);

    scores.AddScore(10, 620, 50);
    scores.AddScore(10, 120, 10);
    // The first kill gives (62 + 1) x 10 x 2 = 1260 and the second (12 + 1) x 10 = 130.
    EXPECT_EQ(scores.Score, 1260 + 130);
    EXPECT_EQ(prefs().getInt(keys::TotalScore), 1000 + 1260 + 130);
    EXPECT_EQ(scores.BestDistance, 620.f) << "the best distance only grows";
    EXPECT_EQ(scores.lastestDistance, 120.f);
    EXPECT_EQ(scores.currentCoins, 10);
}

TEST_F(ScoreManagerTest, TheTextsShowTheStoredTotalTheBalanceAndTheBestDistance) {
    prefs().setInt(keys::TotalScore, 40);
    prefs().setInt(keys::CoinsTotal, 350);
    ScoreManager& scores = scoreDisplay();
    frames(1);
    // The 50 coins passed here serve the kill message only. The receivers pay the wallet, so the
    // balance below still reads 350.
    scores.AddScore(10, 620.5f, 50);
    frames(1);
    EXPECT_EQ(scores.ScoreText->text, "Score:" + std::to_string(40 + 1260));
    EXPECT_EQ(scores.CoinsText->text, "Coins:350");
    EXPECT_EQ(scores.BestText->text, "Best:620.5M");
    scores.BestDistance = 1234.5678f;
    frames(1);
    EXPECT_EQ(scores.BestText->text, "Best:1234.568M") << "seven significant digits";
    scores.BestDistance = 0;
    frames(1);
    EXPECT_EQ(scores.BestText->text, "Best:0M");
}

TEST_F(ScoreManagerTest, TheKillMessageTable) {
    struct Case {
        int coins;
        float distance;
        int score;
        const char* text;  // null: no message
    };
    // The coins alone choose the wording: 50 reads as a head hit, 10 as a body hit, and any other
    // amount shown here gives no message. The third row has a score of 50 with 10 coins and still
    // reads as a body hit, worth (8 + 1) x 50 = 450.
    const Case cases[] = {
        {50, 620, 50, "620 M.\n+6300Score.\n+50Coins.\n+Hit Head"},
        {10, 120, 10, "120 M.\n+130Score.\n+10Coins.\n+Hit Body"},
        {10, 88.25f, 50, "88.25 M.\n+450Score.\n+10Coins.\n+Hit Body"},
        {20, 120, 10, nullptr},
        {0, 120, 10, nullptr},
    };
    ScoreManager& scores = scoreDisplay();
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        scores.AddScore(c.score, c.distance, c.coins);
        frames(1);
        auto labels = messageLabels(gui);
        // These rows follow kills that did show a message, less than three seconds before. The
        // empty list thus proves that a kill without a message also removes the previous one.
        if (!c.text) {
            EXPECT_TRUE(labels.empty());
            EXPECT_EQ(scores.killMessage(), "");
            continue;
        }
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->text, c.text);
        // 300 x 200, its corner 150 left of and 50 above the centre of 800 x 600
        EXPECT_EQ(labels[0]->rect.x, 250.f);
        EXPECT_EQ(labels[0]->rect.y, 250.f);
        EXPECT_EQ(labels[0]->rect.width, 300.f);
        EXPECT_EQ(labels[0]->rect.height, 200.f);
        EXPECT_EQ(labels[0]->style.fontSize, 35);
        EXPECT_EQ(labels[0]->style.alignment, TextAnchor::MiddleCenter);
        EXPECT_TRUE(labels[0]->style.bold);
    }
}

TEST_F(ScoreManagerTest, TheMessageShowsForThreeSecondsOfGameTimeFromTheLastKill) {
    ScoreManager& scores = scoreDisplay();
    frames(1);
    scores.AddScore(10, 120, 10);
    // The two runs check both sides of the limit: still shown at 2.9 seconds, gone by 3.05.
    runFor(2.9);
    EXPECT_TRUE(scores.showdistance);
    EXPECT_EQ(messageLabels(gui).size(), 1u);
    runFor(0.15);
    EXPECT_FALSE(scores.showdistance);
    EXPECT_TRUE(messageLabels(gui).empty());

    // a second kill within three seconds: its message, three seconds from it
    scores.AddScore(10, 120, 10);
    runFor(2.0);
    scores.AddScore(50, 620, 50);
    // Four seconds have now passed since the first kill, beyond its own three, so only a countdown
    // restarted by the second kill can still show a message. That one ends before 2.0 + 1.05 =
    // 3.05 seconds from the second kill.
    runFor(2.0);
    ASSERT_TRUE(scores.showdistance);
    EXPECT_EQ(messageLabels(gui).at(0)->text, "620 M.\n+6300Score.\n+50Coins.\n+Hit Head");
    runFor(1.05);
    EXPECT_FALSE(scores.showdistance);

    // paused game time holds the message
    scores.AddScore(10, 120, 10);
    engine.time().setTimeScale(0);
    // Frames keep running at time scale 0 but game time stands still, so 400 of them must not use
    // up the message's three seconds.
    frames(400);
    EXPECT_TRUE(scores.showdistance);
    engine.time().setTimeScale(1);
    runFor(3.05);
    EXPECT_FALSE(scores.showdistance);
}

TEST_F(ScoreManagerTest, TheLabelStyleIsSetOnTheCurrentSkin) {
    auto skin = std::make_shared<GUISkin>();
    skin->name = "score skin";
    ScoreManager& scores = scoreDisplay();
    // The skin is assigned before the first frame, so the very first GUI pass already writes its
    // style there.
    scores.skin = skin;
    frames(1);
    EXPECT_EQ(skin->label.fontSize, 20) << "no message: the pass ends at size 20";
    EXPECT_EQ(skin->label.alignment, TextAnchor::MiddleLeft);
    EXPECT_TRUE(skin->label.bold);
    EXPECT_EQ(skin->label.textColor.r, 1.f);
    EXPECT_EQ(gui.defaultSkin().label.fontSize, 0) << "the default skin is untouched when a skin is set";
    scores.AddScore(10, 120, 10);
    frames(1);
    // While a message shows, its larger centred style is the last one set in the pass and so
    // remains on the skin.
    EXPECT_EQ(skin->label.fontSize, 35);
    EXPECT_EQ(skin->label.alignment, TextAnchor::MiddleCenter);
}

TEST_F(ScoreManagerTest, MissingTextsAreSkippedAndTheMessageStillShows) {
    // No text components are linked here. The label and the clean error flag show that the null
    // links neither stop the frame nor keep the message from being drawn.
    SceneObject& o = object("ScoreManager");
    auto* scores = o.addComponent<ScoreManager>();
    frames(1);
    scores->AddScore(10, 120, 10);
    frames(1);
    EXPECT_EQ(messageLabels(gui).size(), 1u);
    EXPECT_FALSE(scores->errorReported());
}

}  // namespace
}  // namespace soldier_test
