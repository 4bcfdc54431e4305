// ScoreManager: the level's score display. It turns each reported kill into
// a score scaled by the shot's distance, adds it to the stored "TotalScore",
// keeps the level's best kill distance, fills the score, coin and best texts
// and shows a kill message for three seconds.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/gui/GuiStyle.h"
#include "platform/ui/UIText.h"

namespace game {

class ScoreManager : public platform::Component {
public:
    static constexpr float kMessageSeconds = 3.f;  // scaled seconds the kill message stays
    static constexpr int kHeadCoins = 50;
    static constexpr int kBodyCoins = 10;

    // ---- authored
    platform::Ref<platform::UIText> ScoreText;  // shows the stored total score
    platform::Ref<platform::UIText> CoinsText;  // shows the stored coin balance
    platform::Ref<platform::UIText> BestText;   // shows this level's longest kill distance
    std::shared_ptr<platform::GUISkin> skin;    // optional skin of the kill message
    int Score = 0;               // score gained in this level
    float BestDistance = 0;      // longest kill distance in this level
    float lastestDistance = 0;   // distance of the last kill
    float timeTemp = 0;          // game time of the last kill
    bool showdistance = false;   // kill message visible
    int scorePlus = 0;           // score of the last kill
    int currentCoins = 0;        // coin figure of the last kill (50 head, 10 body); display only

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;
    void onGui() override;

    // Records a kill of base `score` at `distance` paying `coins`.
    void AddScore(int score, float distance, int coins);

    // 1 up to 500, 2 up to 1000, 5 up to 1500, 10 beyond.
    static int distanceMultiplier(float distance);
    // (whole tenths of the distance + 1) x score x multiplier, kept within
    // the 32-bit range.
    static int killScore(int score, float distance);
    // The kill message for the last kill; empty when its coin figure is
    // neither the head nor the body figure.
    std::string killMessage() const;
    // Rect of the kill message: 300 x 200 pixels, its corner 150 left of and
    // 50 above the screen centre.
    static platform::Rect messageRect(float screenWidth, float screenHeight);

private:
    std::shared_ptr<platform::Texture> backing_;  // the dark card behind the kill message
    void showTexts();
};

// A float as the game writes it in texts: up to seven significant digits,
// no trailing zeros ("120", "620.5").
std::string scoreNumberText(float value);

}  // namespace game
