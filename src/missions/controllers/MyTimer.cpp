/*
 * Counts down a shared number of seconds and turns it into a label and an image fill. onWake
 * resets the shared statics, onFrame advances them and splits the remainder into minutes and
 * seconds, and onGui writes those to the label. SetTimer restarts the count at 10 s through a
 * delayed sequence.
 */
#include "missions/controllers/MyTimer.h"

#include <string>

#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/FloatText.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace game {

using namespace platform;

void MyTimer::describe(Fields& f) {
    f.field("timerLabel", timerLabel)
        .field("clockBg", clockBg)
        .field("timerStyle", timerStyle)
        .field("clockF1", clockF1)
        .field("minutes", minutes)
        .field("seconds", seconds)
        .field("fraction", fraction)
        .field("myImage", myImage)
        .field("timeRanOut", timeRanOut)
        .field("timeRanOutR", timeRanOutR);
}

void MyTimer::operations(Operations& ops) { ops.add("SetTimer", &MyTimer::SetTimer); }

void MyTimer::diveCalculation() {
    divideAns = 1.f / time;
    fillTime = 0;
}

void MyTimer::onWake() {
    isTimeOver = false;
    time = kCountdown;
    minutes = 0;
    seconds = 0;
    divideAns = 1.f / time;
    fillTime = 0;
    Log::info("divide ans: " + floatText(divideAns));
    isTimeOver = false;
}

void MyTimer::onFrame() {
    if (isTimeOver) return;
    float dt = platform::Component::time().deltaTime();
    if (!Mission1Levelk1Gameplay::isInstruction) time -= dt;
    // This last frame still updates the fill and the digits before the early return takes over. A
    // slightly negative time such as -0.01 truncates to 0 and reads 0:0.
    if (time <= 0) isTimeOver = true;
    fillTime += divideAns * dt;
    myImage->setFillAmount(fillTime);
    int t = static_cast<int>(time);
    minutes = static_cast<float>(t / 60);
    seconds = static_cast<float>(t % 60);
}

// Plain numbers without leading zeros: two minutes five seconds read 2:5.
void MyTimer::onGui() {
    timerLabel->text = std::to_string(static_cast<int>(minutes)) + ":" + std::to_string(static_cast<int>(seconds));
}

void MyTimer::SetTimer() { startSequence(setTimerSequence()); }

Sequence MyTimer::setTimerSequence() {
    co_await wait(3.f);
    isTimeOver = false;
    time = 10;
    fillTime = 0;
    co_await wait(1.5f);
    // Divides by what is left, not by 10: with the countdown running about 8.5 s remain, giving
    // roughly 0.118 per second.
    divideAns = 1.f / time;
}

}  // namespace game
