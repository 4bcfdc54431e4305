// One finger, one taker: a finger that comes down on a retained-UI control
// or panel is not also seen by the touch zones or the immediate GUI, and a
// finger that comes down on an immediate-GUI control drawn over the
// retained UI is not seen by the UI beneath. Sliders call their change
// bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/kit/TouchZone.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// A player rig in miniature: a touch zone over the whole screen, read each
// frame, and an immediate-GUI button in the top-right quarter.
class Controls : public Component {
public:
    TouchZone zone;
    int zonePresses = 0;
    int guiClicks = 0;
    std::vector<std::string> calls;
    Rect guiButton{700, 0, 200, 200};  // GUI space: over the screen's (700, 300) .. (900, 500)

    void onFrame() override {
        if (zone.pressed()) ++zonePresses;
    }
    void onGui() override {
        if (GUI::Button(guiButton, "")) ++guiClicks;
    }
    void Clicked(std::string name) { calls.push_back(name); }
    void Volume(float v) { calls.push_back("volume " + std::to_string(v)); }
    void Mark(int n) { calls.push_back("mark " + std::to_string(n)); }
    static void operations(Operations& ops) {
        ops.add("Clicked", &Controls::Clicked);
        ops.add("Volume", &Controls::Volume);
        ops.add("Mark", &Controls::Mark);
    }
};

struct Sharing : ::testing::Test {
    Engine engine{EngineConfig{1, Screen{1000, 500}}};
    Input& input = engine.addSystem<Input>();
    Gui& gui = engine.addSystem<Gui>(engine);
    UiSystem& ui = engine.addSystem<UiSystem>(engine);
    SceneObject& canvasObject = engine.createObject("Canvas");
    Canvas* canvas = canvasObject.addComponent<Canvas>();
    Controls* controls = nullptr;

    void SetUp() override {
        ComponentRegistry::instance().add<Controls>("SharingControls");
        controls = engine.createObject("Rig").addComponent<Controls>();
        controls->zone.rect = {0, 0, 1000, 500};
        engine.step(1.f / 60);  // a first GUI pass draws the GUI button
    }
    SceneObject& element(const std::string& name, Rect r) {
        SceneObject& o = engine.createObject(name, &canvasObject);
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        o.addComponent<UIImage>();
        return o;
    }
    UIButton& button(const std::string& name, Rect r) {
        auto* b = element(name, r).addComponent<UIButton>();
        b->onClick.push_back(UiCall::to(controls->object(), "Clicked", OpArg::of(name)));
        return *b;
    }
    // Presses, holds for a frame and lifts; `whileHeld` looks in between.
    void tap(Vec2 at, const std::function<void()>& whileHeld = {}) {
        input.pressTouch(3, at);
        engine.step(1.f / 60);
        if (whileHeld) whileHeld();
        engine.step(1.f / 60);
        input.releaseTouch(3);
        engine.step(1.f / 60);
    }
};

TEST_F(Sharing, AFingerOnAControlOrPanelIsTheUisAlone) {
    button("Button", {100, 100, 200, 100});
    element("Panel", {400, 100, 200, 100});  // an image that catches touches, no control
    for (Vec2 at : {Vec2{200, 150}, Vec2{500, 150}}) {
        bool guiFollowed = true;
        bool marked = false;
        tap(at, [&] {
            guiFollowed = gui.pointerDown();
            marked = input.touchCount() == 1 && input.touch(0).consumedByUi;
        });
        EXPECT_TRUE(marked) << at.x;
        EXPECT_FALSE(guiFollowed) << at.x;
    }
    EXPECT_EQ(controls->calls, std::vector<std::string>{"Button"});
    EXPECT_EQ(controls->zonePresses, 0);

    // Beside the UI the zone and the GUI see the finger.
    bool guiFollowed = false;
    tap({200, 400}, [&] { guiFollowed = gui.pointerDown(); });
    EXPECT_TRUE(guiFollowed);
    EXPECT_GT(controls->zonePresses, 0);
}

TEST_F(Sharing, AGuiControlDrawnOverTheUiKeepsTheFingerFromIt) {
    button("Under", {700, 300, 200, 200});
    tap({800, 400});
    EXPECT_EQ(controls->guiClicks, 1);
    EXPECT_TRUE(controls->calls.empty()) << "the UI button beneath was not pressed";

    // Once the GUI no longer draws there, the UI button takes the finger.
    controls->guiButton = {0, 0, 10, 10};
    engine.step(1.f / 60);
    tap({800, 400});
    EXPECT_EQ(controls->calls, std::vector<std::string>{"Under"});
    EXPECT_EQ(controls->guiClicks, 1);
}

TEST_F(Sharing, ASliderCallsItsChangeBindingsWhenItsValueChanges) {
    SceneObject& o = element("Slider", {100, 100, 400, 50});
    auto* slider = o.addComponent<UISlider>();
    slider->onValueChanged.push_back(UiCall::to(controls->object(), "Volume"));
    slider->onValueChanged.push_back(UiCall::to(controls->object(), "Mark", OpArg::of(7)));

    slider->setValue(0.5f);
    slider->setValue(0.5f);              // no change, no call
    slider->setValueWithoutNotify(0.8f);  // a stored value shown
    EXPECT_EQ(controls->calls, (std::vector<std::string>{"volume " + std::to_string(0.5f), "mark 7"}));

    controls->calls.clear();
    input.pressTouch(3, {200, 125});
    engine.step(1.f / 60);
    input.moveTouch(3, {400, 125});
    engine.step(1.f / 60);
    input.releaseTouch(3);
    engine.step(1.f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(controls->calls, (std::vector<std::string>{"volume " + std::to_string(0.25f), "mark 7",
                                                         "volume " + std::to_string(0.75f), "mark 7"}));
    EXPECT_EQ(controls->zonePresses, 0) << "dragging the slider does not reach the zone";
}

}  // namespace
