// The mission timer, the story dialogue and the sensitivity panel, in the
// level rig and in small scenes of their own.
#include "LevelFixture.h"

#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/MyTimer.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"

namespace missions_test {
namespace {

using game::MyTimer;

// Plays the level's clock, story dialogue and sensitivity panel one frame at a time, then reads
// the results from labels, fills, sliders and stored preferences. The remaining time is the static
// MyTimer::time, which tests overwrite to jump ahead and then step a frame so that the clock acts
// on it. This fixture only authors its level, so each test has to call start() itself, while the
// Sensitivity fixture also starts the level and closes the instructions. The story and backdrop
// tests write small scenes of their own and feed raw touches into the input system.
class Timer : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        author("Mission1Level1", levelScene("Mission1Rig", R"({"LevelUI/ClearScreen": {"Mission1Level1Clear": {"total": 50}},
            "LevelUI/GameOverScreen": {"Mission1Level1Gameover": {"totalRequireSpawn": 60, "totalRequireHit": 50}}})"));
    }
    std::string label() { return text("MainPanel/Timer/TimerText"); }
    float fill() { return ui("MainPanel/Timer/ClockFill").getComponent<UIImage>()->fillAmount(); }
};

TEST_F(Timer, TheCountdownWaitsForTheInstructionsAndThePauseButTheFillDoesNot) {
    start("Mission1Level1");
    seconds(10);
    EXPECT_FLOAT_EQ(MyTimer::time, 180.f);
    // The fill runs on its own elapsed time: 10 of 180 seconds is about 0.056, although the
    // countdown above has not moved.
    EXPECT_NEAR(fill(), 10.f / 180.f, 1e-3);
    tap("InstructionPanel/Box/OK");
    // The odd half second keeps the check away from a whole-second edge: 180 - 30.5 = 149.5, which
    // shows as 2 minutes and 29 seconds.
    seconds(30.5);
    EXPECT_EQ(label(), "2:29");
    tap("MainPanel/PauseButton");
    float left = MyTimer::time;
    seconds(5);
    EXPECT_EQ(MyTimer::time, left);
    tap("PausePanel/Box/Resume");
    // One frame takes this just below 90.7, and the label drops the fraction: 90 seconds is 1:30,
    // where rounding would give 1:31.
    MyTimer::time = 90.7f;
    frames(1);
    EXPECT_EQ(label(), "1:30");
}

TEST_F(Timer, TimeRunningOutShowsZeroAndLosesTheLevel) {
    start("Mission1Level1");
    frames(1);
    tap("InstructionPanel/Box/OK");
    // Less than one frame's worth of time is left, so the next step crosses zero. The label must
    // then read exactly zero, not a negative remainder.
    MyTimer::time = 0.01f;
    frames(1);
    EXPECT_TRUE(MyTimer::isTimeOver);
    EXPECT_EQ(label(), "0:0");
    // The flag goes up in the frame before; the panel is looked for only after one more.
    frames(1);
    EXPECT_TRUE(shown("GameOverPanel"));
    float fillThen = fill();
    frames(30);
    EXPECT_EQ(fill(), fillThen);  // an expired timer stands still
}

TEST_F(Timer, ALevelOfAnotherMissionFirstLeavesTheCountdownWaitingWhileTheFillRunsFull) {
    // Nothing in this scene lowers Mission1Levelk1Gameplay::isInstruction, so the countdown is
    // held even though there are no instructions to close.
    author("Outpost", R"([{"name": "Clock", "components": [{"type": "MyTimer", "fields": {"timerLabel": "Label",
        "myImage": "Fill"}}], "children": [{"name": "Label", "components": [{"type": "UIText"}]},
        {"name": "Fill", "components": [{"type": "UIImage", "fields": {"fillMethod": "Horizontal"}}]}]}])");
    start("Outpost");
    // The first log line is the fill's share per second, 1/180 printed as a float.
    EXPECT_EQ(log.lines().front(), "divide ans: 0.0055555557");
    // Longer than the full 180 seconds on purpose: 200/180 would be 1.11, so the fill has to stop
    // at 1.
    seconds(200);
    EXPECT_FLOAT_EQ(MyTimer::time, 180.f);
    EXPECT_FALSE(MyTimer::isTimeOver);
    EXPECT_FLOAT_EQ(at("Clock/Fill").getComponent<UIImage>()->fillAmount(), 1.f);
    EXPECT_EQ(at("Clock/Label").getComponent<UIText>()->text, "3:0");
}

TEST_F(Timer, TwoTimersShareTheirTimeAndCountTwiceAsFast) {
    // The flag is static and has to be down before the clocks run, or both would wait as in the
    // test before.
    game::Mission1Levelk1Gameplay::isInstruction = false;
    std::string clock = R"({"name": "Clock", "components": [{"type": "MyTimer", "fields": {"timerLabel": "Label",
        "myImage": "Fill"}}], "children": [{"name": "Label", "components": [{"type": "UIText"}]},
        {"name": "Fill", "components": [{"type": "UIImage"}]}]})";
    author("Outpost", "[" + clock + ",\n" + clock + "]");
    start("Outpost");
    seconds(10);
    // Each clock takes its own 10 seconds from the one static value: 180 - 2 * 10 = 160. The
    // tolerance absorbs the rounding of many small steps.
    EXPECT_NEAR(MyTimer::time, 160.f, 0.05f);
}

TEST_F(LevelFixture, TheStoryTypesOneLetterAFrameAndTheBackdropGoesWithTheSecondTouch) {
    std::string story(120, 'x');
    // Seven bytes replace six, so the story is 121 bytes long but still 120 letters. Typing by
    // bytes would cut the accented letter in half and finish a frame late.
    story.replace(0, 6, "Sold\xC3\xA9r");  // one letter of two bytes
    author("Outpost", R"([{"template": "StoryDialogue", "overrides": {"Band/Text": {"UIText": {"text": ")" + story +
                          R"("}}}}])");
    start("Outpost");
    auto typed = [&] { return at("StoryDialogue/Band/Text").getComponent<UIText>()->text; };
    EXPECT_EQ(typed(), "S");  // the first letter goes in as the level wakes
    frames(4);
    EXPECT_EQ(typed(), "Sold\xC3\xA9");
    // Five letters are in already, so this makes 119 of 120 and the story is still one short.
    frames(114);
    EXPECT_NE(typed(), story);
    frames(1);
    EXPECT_EQ(typed(), story);
    // Frames after the last letter must neither add to the text nor start it again.
    frames(10);
    EXPECT_EQ(typed(), story);

    auto& input = engine.system<Input>();
    input.pressTouch(1, {100, 100});
    frames(1);
    input.releaseTouch(1);
    // A single touch has been counted by now, and the spare frame would reveal a backdrop that was
    // wrongly removed.
    frames(2);
    EXPECT_NO_THROW(at("StoryDialogue"));
    // Two fingers in one frame count twice: a fresh backdrop goes at once.
    ASSERT_TRUE(engine.startScene("Outpost"));
    frames(1);
    input.pressTouch(1, {100, 100});
    input.pressTouch(2, {300, 100});
    frames(2);
    EXPECT_THROW(at("StoryDialogue"), MissingReference);
}

TEST_F(LevelFixture, ABackdropAuthoredPastTwoTouchesStaysAndTheSecondKindGoesAtTheFirst) {
    // This count starts at 3, already beyond the two touches that remove a backdrop, so further
    // touches leave it standing. The other kind needs no count and goes at its first touch.
    author("Outpost", R"([{"name": "Stuck", "components": [{"type": "DialogueBlackImg", "fields": {"count": 3,
        "blackImg": "StoryBackdrop"}}]}, {"name": "Quick", "components": [{"type": "DialogueBlackImg2",
        "fields": {"blackImg": "StoryBackdrop"}}]}])");
    start("Outpost");
    frames(1);
    auto& gui = engine.system<Gui>();
    // Fatal on a mismatch, because the next check indexes the second entry.
    ASSERT_EQ(gui.drawList().size(), 2u);
    EXPECT_FLOAT_EQ(gui.drawList()[1].rect.height, 5 * 720.f);
    auto& input = engine.system<Input>();
    // Pressing and releasing in separate frames makes every round a new touch, four in all.
    for (int i = 0; i < 4; ++i) {
        input.pressTouch(1, {100, 100});
        frames(1);
        input.releaseTouch(1);
        frames(1);
    }
    EXPECT_NO_THROW(at("Stuck"));
    EXPECT_THROW(at("Quick"), MissingReference);
}

class Sensitivity : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        author("Mission1Level1", levelScene("Mission1Rig", R"({"LevelUI/ClearScreen": {"Mission1Level1Clear": {"total": 50}},
            "LevelUI/GameOverScreen": {"Mission1Level1Gameover": {"totalRequireSpawn": 60, "totalRequireHit": 50}}})"));
        start("Mission1Level1");
        frames(1);
        tap("InstructionPanel/Box/OK");
    }
    // Hands out the live component, so setValue() acts on the panel in the running scene. The
    // reference is good only while that scene is loaded.
    UISlider& slider(const char* row, const char* name) {
        return *ui(std::string("SensitivityPanel/Box/") + row + "/" + name).getComponent<UISlider>();
    }
    FirstPersonController& fps() { return *at("Player").getComponent<FirstPersonController>(); }
};

TEST_F(Sensitivity, SlidersAreStoredAtOnceButReachTheAimOnlyThroughDone) {
    tap("MainPanel/SensitivityButton");
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("XSens"), 15.f);  // stored as they stand
    slider("HorizontalRow", "Horizontal").setValue(25);
    slider("VerticalRow", "Vertical").setValue(1);
    frames(1);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("XSens"), 25.f);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("YSens"), 1.f);
    EXPECT_EQ(text("SensitivityPanel/Box/HorizontalRow/HorizontalValue"), "25");
    // The preference already holds 25, but the controller keeps its old 15 until Done is tapped.
    EXPECT_FLOAT_EQ(fps().sensitivityX, 15.f);

    tap("SensitivityPanel/Box/Done");
    EXPECT_FLOAT_EQ(fps().sensitivityX, 25.f);
    EXPECT_FLOAT_EQ(fps().sensitivityY, 1.f);
    EXPECT_FALSE(shown("SensitivityPanel"));
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FALSE(game::PauseStaticVar::isPaused);
    EXPECT_FALSE(game::HitCounter::isClearOrOver);
    EXPECT_TRUE(fps().enabled());
}

TEST_F(Sensitivity, ValuesShowInTheirShortestFormAndDoneResumesEvenFromThePause) {
    auto& x = slider("HorizontalRow", "Horizontal");
    tap("MainPanel/PauseButton");
    tap("PausePanel/Box/Resume");
    tap("MainPanel/SensitivityButton");
    // With whole numbers on, the slider could not hold 2.5, and the label's fraction would go
    // untested.
    x.setWholeNumbers(false);
    x.setValue(2.5f);
    frames(1);
    EXPECT_EQ(text("SensitivityPanel/Box/HorizontalRow/HorizontalValue"), "2.5");
    // A scale that is neither stopped nor normal shows that Done sets 1 outright and does not put
    // back an earlier value.
    engine.time().setTimeScale(0.25f);
    tap("SensitivityPanel/Box/Done");
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FLOAT_EQ(fps().sensitivityX, 2.5f);
}

}  // namespace
}  // namespace missions_test
