// MyTimer: the level's 180-second countdown of game time. It shows the time
// left as "minutes:seconds" and as a filling image, and raises isTimeOver
// when the time is up, which loses a mission 1 level. The countdown waits
// while the mission 1 instructions are up; the fill does not.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/gui/GuiStyle.h"

namespace platform {
class Operations;
class Texture;
class UIImage;
class UIText;
}  // namespace platform

namespace game {

class MyTimer : public platform::Component {
public:
    static constexpr float kCountdown = 180.f;

    platform::Ref<platform::UIText> timerLabel;
    std::shared_ptr<platform::Texture> clockBg;  // authored art the timer does not draw
    platform::GUIStyle timerStyle;               // not used
    std::shared_ptr<platform::Texture> clockF1;  // not used
    float minutes = 0;                           // whole minutes left
    float seconds = 0;                           // seconds left within the minute
    float fraction = 0;                          // not used
    platform::Ref<platform::UIImage> myImage;    // fills with the elapsed share
    std::shared_ptr<platform::Texture> timeRanOut;  // not used
    platform::Rect timeRanOutR{};                   // not used

    // Shared by every timer and kept across scene loads.
    static inline float time = kCountdown;  // seconds left
    static inline float fillTime = 0;       // the fill shown
    static inline bool isTimeOver = false;
    static inline float divideAns = 1.f / kCountdown;  // fill per second

    static void resetStatics() {
        time = kCountdown;
        fillTime = 0;
        isTimeOver = false;
        divideAns = 1.f / kCountdown;
    }
    static void describeStatics(platform::Fields& f) {
        f.field("time", time).field("fillTime", fillTime).field("isTimeOver", isTimeOver).field("divideAns", divideAns);
    }
    static void diveCalculation();

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onWake() override;
    void onFrame() override;
    void onGui() override;

    // A short second countdown of 10 s, for scene authoring.
    void SetTimer();

private:
    platform::Sequence setTimerSequence();
};

}  // namespace game
