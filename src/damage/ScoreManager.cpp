/*
 * Kills arrive through AddScore, which raises the level score and the stored total and records
 * that kill's figures and time. onFrame later clears the visibility flag; while it is set, onGui
 * builds the message from the recorded figures on each pass. A new kill overwrites the figures of
 * the one before and restarts the display time.
 */
#include "damage/ScoreManager.h"

#include <algorithm>
#include <cstdio>

#include "foundation/IntMath.h"
#include "foundation/CoinsHandler.h"
#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiFacade.h"
#include "platform/render/Texture.h"
#include "platform/prefs/PrefStore.h"

namespace game {

namespace GUI = platform::GUI;
using platform::TextAnchor;

std::string scoreNumberText(float value) {
    char buffer[32];
    // The G format switches to an exponent once the value needs more than seven whole digits:
    // 620.5 stays "620.5", while 12345678 becomes "1.234568E+07".
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

void ScoreManager::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("ScoreText", ScoreText)
        .field("CoinsText", CoinsText)
        .field("BestText", BestText)
        .field("skin", skin)
        .field("Score", Score)
        .field("BestDistance", BestDistance)
        .field("lastestDistance", lastestDistance)
        .field("timeTemp", timeTemp)
        .field("showdistance", showdistance)
        .field("scorePlus", scorePlus)
        .field("currentCoins", currentCoins);
}

void ScoreManager::onStart() {
    Score = 0;
    BestDistance = 0;
}

int ScoreManager::distanceMultiplier(float distance) {
    if (distance <= 500.f) return 1;
    if (distance <= 1000.f) return 2;
    if (distance <= 1500.f) return 5;
    return 10;
}

int ScoreManager::killScore(int score, float distance) {
    // Whole tenths of the distance, formed in double precision.
    int tenths = truncateToInt(static_cast<double>(distance) * 0.1);
    int factor = addSaturated(tenths, 1);
    // Each product is formed in 64 bits and clamped before the next, so no step overflows. A base
    // score of 10 at 620.5 gives 62 tenths, factor 63, scaled 630 and, with multiplier 2, a result
    // of 1260.
    int scaled = clampToInt(int64_t{factor} * int64_t{score});
    return clampToInt(int64_t{scaled} * int64_t{distanceMultiplier(distance)});
}

void ScoreManager::AddScore(int score, float distance, int coins) {
    scorePlus = killScore(score, distance);
    Score = addSaturated(Score, scorePlus);
    auto& prefs = engine().prefs();
    prefs.setInt(keys::TotalScore, addSaturated(prefs.getInt(keys::TotalScore), scorePlus));
    lastestDistance = distance;
    if (distance > BestDistance) BestDistance = distance;
    currentCoins = coins;
    showdistance = true;
    timeTemp = static_cast<float>(time().time());
}

void ScoreManager::onFrame() {
    // A kill at 12.0 seconds keeps its message until the first frame at 15.0 or later.
    if (showdistance && time().time() >= static_cast<double>(timeTemp) + kMessageSeconds) showdistance = false;
}

std::string ScoreManager::killMessage() const {
    const char* ending = nullptr;
    if (currentCoins == kHeadCoins) ending = "Coins.\n+Hit Head";
    else if (currentCoins == kBodyCoins) ending = "Coins.\n+Hit Body";
    if (!ending) return {};
    // With 620.5, 1260 and 50 the lines read "620.5 M.", "+1260Score.", "+50Coins." and "+Hit
    // Head".
    return scoreNumberText(lastestDistance) + " M.\n+" + std::to_string(scorePlus) + "Score.\n+" +
           std::to_string(currentCoins) + ending;
}

platform::Rect ScoreManager::messageRect(float screenWidth, float screenHeight) {
    // A 1920 x 1080 screen puts the corner at 810, 490.
    return {screenWidth / 2.f - 150.f, screenHeight / 2.f - 50.f, 300.f, 200.f};
}

void ScoreManager::showTexts() {
    if (ScoreText) ScoreText->text = "Score:" + std::to_string(engine().prefs().getInt(keys::TotalScore));
    if (CoinsText) CoinsText->text = "Coins:" + std::to_string(CoinsHandler::getCoins());
    if (BestText) BestText->text = "Best:" + scoreNumberText(BestDistance) + "M";
}

// The label style is set on the current skin itself, so labels drawn after
// the score display in the same pass keep it.
void ScoreManager::onGui() {
    // The skin has to be set before the label style is fetched, since the style belongs to
    // whichever skin is current.
    if (skin) GUI::setSkin(skin);
    platform::GUIStyle& label = GUI::skin().label;
    label.fontSize = 35;
    label.textColor = platform::Color::white();
    label.bold = true;
    label.alignment = TextAnchor::MiddleLeft;
    // Runs ahead of the early returns, so the texts stay up to date when no message is visible.
    showTexts();
    label.fontSize = 20;
    if (!showdistance) return;
    label.fontSize = 35;
    label.alignment = TextAnchor::MiddleCenter;
    std::string message = killMessage();
    if (message.empty()) return;
    // A dark card keeps the white words readable on bright sky and on the
    // scope alike, at any zoom.
    const platform::Rect at = messageRect(GUI::screenWidth(), GUI::screenHeight());
    // Made once, at the first message, and reused. Its bytes are all 255, which leaves the card's
    // look to the colour set before drawing.
    if (!backing_) {
        backing_ = std::make_shared<platform::Texture>(2, 2);
        std::fill(backing_->pixels().begin(), backing_->pixels().end(), uint8_t{255});
    }
    const platform::Color before = GUI::color();
    GUI::setColor({0.f, 0.f, 0.f, 0.45f});
    // The card covers the middle 80 percent of the rect: 20 pixels down and 160 high.
    GUI::DrawTexture({at.x, at.y + at.height * 0.1f, at.width, at.height * 0.8f}, backing_);
    GUI::setColor(before);
    GUI::Label(at, message);
}

}  // namespace game
