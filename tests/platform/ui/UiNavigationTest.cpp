// The controller's focus over the immediate GUI: it walks the controls of
// the topmost layer by position, A clicks, left / right step a slider, and
// a frame drawn over everything shows where it is.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/PadInput.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// A small page: a button, a slider under it, a button under that, and a
// covered button of a lower layer beside them.
class PadPage : public Component {
public:
    float volume = 0.5f;
    int firstClicks = 0;
    int lastClicks = 0;
    int coveredClicks = 0;
    // A lower depth is drawn on top, so the controls at depth 0 form the top layer and "Under" at
    // depth 5 lies beneath them.
    void onGui() override {
        GUI::setDepth(5);
        if (GUI::Button({600, 20, 100, 40}, "Under")) ++coveredClicks;
        GUI::setDepth(0);
        if (GUI::Button({100, 20, 200, 40}, "First")) ++firstClicks;
        // The slider returns the new value and keeps none itself, so it has to be stored back on
        // each pass.
        volume = GUI::HorizontalSlider({100, 100, 200, 30}, volume, 0.f, 2.f);
        if (GUI::Button({100, 180, 200, 40}, "Last")) ++lastClicks;
    }
};

struct GuiFocusFixture : ::testing::Test {
    testsupport::TestEngine engine{{.screen = {800, 400}}};
    PadInput& pad = engine.system<PadInput>();
    PadPage* page = engine.createObject("Page").addComponent<PadPage>();
    const UiNavigation& focus = engine.ui().navigation();

    void SetUp() override {
        pad.connect(0);
        // The controls need to have been drawn before a press can find them.
        engine.frames(2);
    }
    // The second frame lets the release register, so two calls with the same button count as two
    // presses.
    void press(PadButton b) {
        pad.pressButton(0, b);
        engine.frames(1);
        pad.releaseButton(0, b);
        engine.frames(1);
    }
    // The page draws at depths 5 and 0, so a texture of negative depth belongs to the focus frame.
    // The pointers lead into the GUI's draw list, so read them before running another frame.
    std::vector<const GuiDrawCommand*> ring() {
        std::vector<const GuiDrawCommand*> out;
        for (const GuiDrawCommand& c : engine.gui().drawList())
            if (c.kind == GuiDrawKind::Texture && c.depth < 0) out.push_back(&c);
        return out;
    }
};

TEST_F(GuiFocusFixture, TheFocusWalksTheTopLayerStepsTheSliderAndAClicks) {
    EXPECT_TRUE(ring().empty());
    press(PadButton::DpadDown);
    ASSERT_EQ(focus.focusedName(), "First") << "the first control drawn";
    ASSERT_EQ(ring().size(), 4u) << "a frame of four edges over everything";
    EXPECT_LT(ring()[0]->rect.x, 100.f);
    EXPECT_EQ(page->firstClicks, 0) << "the press that shows the focus does nothing else";

    // "Under" is the only control to the right of "First", so the focus has nowhere to go.
    press(PadButton::DpadRight);
    EXPECT_EQ(focus.focusedName(), "First") << "the covered button of the lower layer is out of reach";
    press(PadButton::DpadDown);
    EXPECT_EQ(focus.focusedName(), "") << "on the slider (no text)";
    EXPECT_TRUE(focus.active());
    press(PadButton::DpadRight);
    // The range is 0 to 2, so a step is 0.1: 0.5 becomes 0.6, and two steps left give 0.4.
    EXPECT_NEAR(page->volume, 0.6f, 1e-5f) << "a step is a twentieth of the range";
    press(PadButton::DpadLeft);
    press(PadButton::DpadLeft);
    EXPECT_NEAR(page->volume, 0.4f, 1e-5f);

    press(PadButton::DpadDown);
    ASSERT_EQ(focus.focusedName(), "Last");
    press(PadButton::A);
    EXPECT_EQ(page->lastClicks, 1);
    EXPECT_EQ(page->firstClicks, 0);
    // Two presses, because the slider lies between "Last" and "First".
    press(PadButton::DpadUp);
    press(PadButton::DpadUp);
    press(PadButton::A);
    EXPECT_EQ(page->firstClicks, 1);
    EXPECT_EQ(page->coveredClicks, 0);
}

TEST_F(GuiFocusFixture, AFingerHidesTheFocusAndAPulledControllerTakesItAway) {
    press(PadButton::DpadDown);
    ASSERT_TRUE(focus.active());
    // The touch lands in a corner away from the controls, so the finger itself hides the focus,
    // not a click.
    engine.input().pressTouch(1, {790, 390});
    engine.frames(1);
    engine.input().releaseTouch(1);
    engine.frames(1);
    EXPECT_FALSE(focus.active());
    EXPECT_TRUE(ring().empty());
    press(PadButton::DpadDown);
    ASSERT_TRUE(focus.active());
    pad.disconnect(0);
    engine.frames(1);
    EXPECT_FALSE(focus.active());
}

}  // namespace
