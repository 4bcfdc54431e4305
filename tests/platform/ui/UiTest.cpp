// The retained UI as the menus and level panels use it: layout, drawing,
// buttons bound to operations, sliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Register.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Stands in for the menu and level components that buttons are bound to.
class MenuHandler : public Component {
public:
    // Operations append here in call order, and the tests compare the whole vector, so a missing,
    // repeated or reordered call fails just as a wrong argument does.
    std::vector<std::string> calls;
    void MenuButtons(std::string name) { calls.push_back("MenuButtons:" + name); }
    void SetCount(int n) { calls.push_back("SetCount:" + std::to_string(n)); }
    void PauseGame() { calls.push_back("PauseGame"); }
    // The casts drop the fraction so the expected text stays short: (-2, 1) is recorded as
    // "Nudge:-2,1", where std::to_string on the floats would give "-2.000000".
    void Nudge(Vec2 by) { calls.push_back("Nudge:" + std::to_string(int(by.x)) + "," + std::to_string(int(by.y))); }
    void ShootFirePointerTrue() { calls.push_back("down"); }
    void ShootFirePointerFalse() { calls.push_back("up"); }
    // Records first, then switches the panel off, so the call is visible even when no panel was
    // given. A test that wants something hidden sets `panel` beforehand; with it unset this is
    // just one more recorded call.
    void HidePanel() {
        calls.push_back("HidePanel");
        if (panel) panel->setActive(false);
    }
    Ref<SceneObject> panel;
    // Bindings find a method by the string given here, not by its C++ name. The same strings
    // appear in the UiCall::to calls and in the authored "operation" fields below, so a rename has
    // to be made in all of them.
    static void operations(Operations& ops) {
        ops.add("MenuButtons", &MenuHandler::MenuButtons);
        ops.add("SetCount", &MenuHandler::SetCount);
        ops.add("PauseGame", &MenuHandler::PauseGame);
        ops.add("Nudge", &MenuHandler::Nudge);
        ops.add("ShootFirePointerTrue", &MenuHandler::ShootFirePointerTrue);
        ops.add("ShootFirePointerFalse", &MenuHandler::ShootFirePointerFalse);
        ops.add("HidePanel", &MenuHandler::HidePanel);
    }
};

// Members are initialised in the order they stand: the engine comes first because the references,
// the canvas and the handler are all taken from it. The screen is 1000 by 500 and the canvas
// starts with one unit to a pixel, so the numbers in the tests can be read as pixels until a test
// sets a reference resolution.
struct UiFixture : ::testing::Test {
    testsupport::TestEngine engine{{.screen = {1000, 500}}};
    Input& input = engine.input();
    UiSystem& ui = engine.ui();
    SceneObject& canvasObject = engine.createObject("Canvas");
    Canvas* canvas = canvasObject.addComponent<Canvas>();
    // The object name "Menu" matters: the authored bindings look it up by that name, and an
    // expected log message quotes it.
    MenuHandler* handler = engine.createObject("Menu").addComponent<MenuHandler>();

    // A UI element under `parent` covering the given pixel rect (origin
    // bottom-left, anchored at the parent's bottom-left corner).
    SceneObject& element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent ? parent : &canvasObject);
        auto* rt = o.addComponent<RectTransform>();
        // With both anchors and the pivot at the parent's bottom-left, the position is the
        // element's own lower-left corner and the size delta is its size. {100, 100, 200, 80}
        // therefore spans (100, 100) to (300, 180), which is why taps at (150, 150) land on it.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return o;
    }
    UIButton& button(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = element(name, r, parent);
        // The image gives the button something to draw; its command carries the object's name, so
        // drawn("Play") finds the button's picture and its tint.
        o.addComponent<UIImage>();
        return *o.addComponent<UIButton>();
    }
    // The press and the release get a frame each, so the UI sees the finger down before it sees it
    // lifted. Pass another finger number when finger 0 is already holding something.
    void tap(Vec2 at, int finger = 0) {
        input.pressTouch(finger, at);
        engine.step(1.f / 60);
        input.releaseTouch(finger);
        engine.step(1.f / 60);
    }
    // Returns the first command with that name, or null when nothing of that name was drawn. The
    // pointer leads into the system's own list, so fetch it again after a step. A sliced image
    // draws several commands under one name, and its test collects them itself.
    const UiDrawCommand* drawn(const std::string& objectName) const {
        for (const auto& c : ui.drawList())
            if (c.objectName == objectName) return &c;
        return nullptr;
    }
};

// Compares with an absolute tolerance of a thousandth, since layout multiplies and adds floats.
// All four sides are checked even after one fails, so a failure shows the whole difference.
void expectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// ---- layout ----------------------------------------------------------------

struct LayoutCase {
    // Becomes part of the generated test's name, so it must be unique within the list and hold
    // only characters googletest accepts there.
    const char* name;
    Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    Rect expected;  // in a parent of (0, 0, 1000, 500)
};

// UiFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Layout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The anchors pick a region of the parent, the size delta is added to that region's size, and the
// pivot says which point of the result the offset places. For TopRightCorner the anchor point is
// (1000, 500), the offset moves it to (990, 490), and with pivot (1, 1) that is the upper right
// corner, so the lower left is (890, 450).
TEST_P(Layout, PlacesTheRectByAnchorsPivotAndOffsets) {
    const LayoutCase& c = GetParam();
    auto* rt = engine.createObject("e", &canvasObject).addComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    rt->pivot = c.pivot;
    // No step has run since the fields were set: the rectangle is worked out from their current
    // values when it is asked for.
    expectNear(rt->screenRect(), c.expected);
}

// Where the anchors are apart, the size delta is a difference and not a size. StretchedWithMargins
// has 1000 - 40 = 960 of width, and the centre pivot shares the 40 out as 20 on either side.
// BottomBand takes a fifth of the height, 100, and its bottom pivot lifts it by the offset of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"CentredFixedSize", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {400, 200, 200, 100}},
        LayoutCase{"OffsetFromCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, -20}, {200, 100}, {0.5f, 0.5f}, {450, 180, 200, 100}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1, 1}, {890, 450, 100, 40}},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0, 1000, 500}},
        LayoutCase{"StretchedWithMargins", {0, 0}, {1, 1}, {0, 0}, {-40, -20}, {0.5f, 0.5f}, {20, 10, 960, 480}},
        LayoutCase{"BottomBand", {0, 0}, {1, 0.2f}, {0, 5}, {0, 0}, {0.5f, 0}, {0, 5, 1000, 100}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UiFixture, ChildrenLayOutInsideTheirParentAndFollowAScreenResize) {
    SceneObject& panel = engine.createObject("panel", &canvasObject);
    auto* prt = panel.addComponent<RectTransform>();
    prt->stretch();
    prt->sizeDelta = {-100, -100};  // 50 margin all round
    auto* child = engine.createObject("child", &panel).addComponent<RectTransform>();
    child->anchorMin = {0.5f, 0};
    child->anchorMax = {1, 0.5f};
    child->sizeDelta = {0, 0};
    // The panel is (50, 50, 900, 400). The child takes the right half of its width, from 50 + 450
    // = 500, and the lower half of its height, 200.
    expectNear(child->screenRect(), Rect(500, 50, 450, 200));
    // Again no step follows: both rectangles must come out right from the new screen at once. The
    // margin stays 50 because the canvas has no scaling here, while the child's share grows with
    // the panel.
    engine.screen() = Screen{2000, 1000};
    expectNear(prt->screenRect(), Rect(50, 50, 1900, 900));
    expectNear(child->screenRect(), Rect(1000, 50, 950, 450));
}

TEST_F(UiFixture, AReferenceResolutionScalesTheCanvasWithTheScreen) {
    canvas->referenceResolution = {500, 250};
    canvas->matchWidthOrHeight = 0;
    // Match 0 goes by the width alone: 1000 / 500 = 2. The 100 by 50 element below then covers 200
    // by 100 pixels around the screen's centre (500, 250), which also shows that the pivot starts
    // out in the middle.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
    auto* rt = engine.createObject("e", &canvasObject).addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {100, 50};
    expectNear(rt->screenRect(), Rect(400, 200, 200, 100));
    // Twice the reference width, the reference height: match decides.
    canvas->referenceResolution = {500, 500};
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
    canvas->matchWidthOrHeight = 0.5f;
    // The two ratios, 2 for the width and 1 for the height, are blended by powers and not
    // averaged: 2^0.5 * 1^0.5 is about 1.414, where a plain mean would give 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.f), 1e-5f);
}

// An expanding canvas keeps its whole reference on screen whatever the
// match: a 16:9 layout on a 4:3 screen scales by the width, on a 21:9
// screen by the height, and the spare length becomes canvas.
TEST_F(UiFixture, AnExpandingCanvasKeepsItsWholeReferenceOnScreen) {
    canvas->referenceResolution = {1280, 720};
    // Match 1 would go by the height, so the 4:3 case tells the two rules apart: the height alone
    // gives 768 / 720, about 1.07, but the expected scale is 0.8.
    canvas->matchWidthOrHeight = 1;
    canvas->expand = true;
    struct Case {
        Screen screen;
        float scale;
        Vec2 units;
    };
    // The smaller of the two ratios wins. For 1024 by 768 they are 0.8 and about 1.07, so the
    // scale is 0.8 and the canvas is 1280 by 960 units. For 2520 by 1080 they are about 1.97 and
    // 1.5, so 1.5 gives 1680 by 720.
    for (const Case& c : {Case{{1024, 768}, 0.8f, {1280, 960}}, Case{{2520, 1080}, 1.5f, {1680, 720}},
                          Case{{2560, 1440}, 2.f, {1280, 720}}}) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        engine.screen() = c.screen;
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas->unitRect().width, c.units.x);
        EXPECT_FLOAT_EQ(canvas->unitRect().height, c.units.y);
    }
    // Without it, matching the height cuts the sides of a 4:3 screen.
    canvas->expand = false;
    engine.screen() = Screen{1024, 768};
    // Scaled by the height alone, 1024 pixels are 960 units, less than the 1280 the reference
    // needs.
    EXPECT_LT(canvas->unitRect().width, 1280.f);
}

// ---- drawing ---------------------------------------------------------------

TEST_F(UiFixture, TheDrawListHoldsImagesAndTextsInGuiSpaceInDrawingOrder) {
    auto sprite = std::make_shared<Texture>(4, 4);
    SceneObject& back = element("back", {0, 0, 1000, 500});
    auto* img = back.addComponent<UIImage>();
    img->sprite = sprite;
    img->color = Color(0, 0, 0, 0.5f);
    SceneObject& title = element("title", {100, 400, 300, 50});
    auto* text = title.addComponent<UIText>();
    text->text = "1250";
    text->fontSize = 30;
    text->color = Color::white();
    text->alignment = TextAnchor::MiddleCenter;
    engine.step(1.f / 60);
    // An assertion that stops the test, because the entries are indexed next. Two commands also
    // means that the canvas object itself adds none.
    ASSERT_EQ(ui.drawList().size(), 2u);
    EXPECT_EQ(ui.drawList()[0].objectName, "back");
    EXPECT_EQ(ui.drawList()[0].texture, sprite);
    EXPECT_EQ(ui.drawList()[0].color, Color(0, 0, 0, 0.5f));
    const UiDrawCommand& t = ui.drawList()[1];
    EXPECT_EQ(t.kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(t.text, "1250");
    // The layout counts y up from the bottom and the draw list counts it down from the top: 500 -
    // 400 - 50 = 50.
    expectNear(t.rect, Rect(100, 50, 300, 50));  // top-left origin
    EXPECT_EQ(t.layout.pixelSize, 30);
    EXPECT_NEAR(t.layout.bounds.x + t.layout.bounds.width / 2, 250, 0.01f);

    // Width and height both give a ratio of 2 here, so the result does not depend on the match
    // setting. The step is needed to build a new draw list, in which the 30 unit font is 60
    // pixels.
    canvas->referenceResolution = {500, 250};  // canvas units now 2 pixels
    engine.step(1.f / 60);
    EXPECT_EQ(drawn("title")->layout.pixelSize, 60);
}

TEST_F(UiFixture, InactiveObjectsAndDisabledElementsAreNotDrawn) {
    SceneObject& panel = element("panel", {0, 0, 500, 500});
    panel.addComponent<UIImage>();
    SceneObject& inner = element("inner", {0, 0, 100, 100}, &panel);
    inner.addComponent<UIImage>();
    SceneObject& other = element("other", {600, 0, 100, 100});
    auto* otherImage = other.addComponent<UIImage>();
    engine.step(1.f / 60);
    EXPECT_EQ(ui.drawList().size(), 3u);
    // Two ways of hiding at once: switching the panel's object off takes its child "inner" with
    // it, while "other" stays active and loses only its image component.
    panel.setActive(false);
    otherImage->setEnabled(false);
    engine.step(1.f / 60);
    EXPECT_TRUE(ui.drawList().empty());
    // The panel is switched on again under an inactive canvas, so an element's own flag is not
    // enough: an inactive ancestor still hides it.
    canvasObject.setActive(false);
    panel.setActive(true);
    engine.step(1.f / 60);
    EXPECT_TRUE(ui.drawList().empty());
}

struct FillCase {
    const char* name;
    ImageFillMethod method;
    // 0 fills from the left or the bottom, 1 from the right or the top, depending on the method.
    int origin;
    float amount;
    Rect rect;  // GUI space, for an image at screen (100, 100, 200, 100) on a 500 high screen
    Rect uv;
};

class ImageFill : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

// The rectangle and the uv are cut by the same share, so the picture is cropped and not squeezed.
// QuarterFromTheRight keeps 200 * 0.25 = 50 pixels, starting at 100 + 150 = 250, with uv x from
// 0.75. FromTheBottom keeps 40 pixels from y 300 + 60 = 360 and uv y from 0.6, as both count down
// from the top.
TEST_P(ImageFill, CutsTheImageToItsClampedFillAmount) {
    const FillCase& c = GetParam();
    auto* img = element("bar", {100, 100, 200, 100}).addComponent<UIImage>();
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->setFillAmount(c.amount);
    engine.step(1.f / 60);
    const UiDrawCommand* cmd = drawn("bar");
    // Holds for BelowEmpty too: an image filled to nothing still gives a command, with zero width.
    ASSERT_NE(cmd, nullptr);
    expectNear(cmd->rect, c.rect);
    expectNear(cmd->uv, c.uv);
}

// Simple shows that the amount is ignored without a fill method. Radial expects the full rectangle
// and the full uv, as a radial fill is not expressed by cutting either of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"Simple", ImageFillMethod::None, 0, 0.3f, {100, 300, 200, 100}, {0, 0, 1, 1}},
        FillCase{"HalfFromTheLeft", ImageFillMethod::Horizontal, 0, 0.5f, {100, 300, 100, 100}, {0, 0, 0.5f, 1}},
        FillCase{"QuarterFromTheRight", ImageFillMethod::Horizontal, 1, 0.25f, {250, 300, 50, 100}, {0.75f, 0, 0.25f, 1}},
        FillCase{"FromTheBottom", ImageFillMethod::Vertical, 0, 0.4f, {100, 360, 200, 40}, {0, 0.6f, 1, 0.4f}},
        FillCase{"FromTheTop", ImageFillMethod::Vertical, 1, 0.4f, {100, 300, 200, 40}, {0, 0, 1, 0.4f}},
        FillCase{"OverFull", ImageFillMethod::Horizontal, 0, 1.7f, {100, 300, 200, 100}, {0, 0, 1, 1}},
        FillCase{"BelowEmpty", ImageFillMethod::Horizontal, 0, -0.5f, {100, 300, 0, 100}, {0, 0, 0, 1}},
        FillCase{"Radial", ImageFillMethod::Radial360, 2, 0.75f, {100, 300, 200, 100}, {0, 0, 1, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(UiImage, FillAmountIsClampedWhateverSetsIt) {
    UIImage img;
    // NaN needs its own handling, because comparisons with it are false and an ordinary clamp
    // passes it through; it would then fail both checks below. Which value inside the range it
    // becomes is left open.
    for (float v : {-3.f, 0.f, 0.5f, 1.f, 42.f, std::nanf("")}) {
        img.setFillAmount(v);
        EXPECT_GE(img.fillAmount(), 0.f) << v;
        EXPECT_LE(img.fillAmount(), 1.f) << v;
    }
    img.setFillAmount(0.5f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.5f);
}

// A sliced plate: its corners keep their texture size (times the canvas
// scale), its edges stretch along their length only, and a plate too thin
// for two rims gets thinner rims that just meet.
TEST_F(UiFixture, ASlicedImageKeepsItsRimAtItsOwnSizeOnAnyPlate) {
    canvas->referenceResolution = {500, 250};  // a canvas unit is two pixels
    auto* img = element("plate", {50, 25, 200, 30}).addComponent<UIImage>();  // 400 x 60 pixels
    img->sprite = std::make_shared<Texture>(64, 32);
    img->sliceBorder = 8;
    engine.step(1.f / 60);
    // Holds copies, so the pieces do not depend on the system's list, and it has to be cleared
    // before it is filled from the next frame.
    std::vector<UiDrawCommand> pieces;
    for (const auto& c : ui.drawList())
        if (c.objectName == "plate") pieces.push_back(c);
    // Three rows of three. The border of 8 texels is 16 pixels at this scale, and in uv 8 / 64 =
    // 0.125 across and 8 / 32 = 0.25 down. What is left for the middle is 400 - 32 = 368 by 60 -
    // 32 = 28 pixels.
    ASSERT_EQ(pieces.size(), 9u);
    // Rows top to bottom, columns left to right; the plate's top is y 390.
    expectNear(pieces[0].rect, Rect(100, 390, 16, 16));
    expectNear(pieces[0].uv, Rect(0, 0, 0.125f, 0.25f));
    expectNear(pieces[1].rect, Rect(116, 390, 368, 16));
    expectNear(pieces[1].uv, Rect(0.125f, 0, 0.75f, 0.25f));
    expectNear(pieces[4].rect, Rect(116, 406, 368, 28));
    expectNear(pieces[4].uv, Rect(0.125f, 0.25f, 0.75f, 0.5f));
    expectNear(pieces[8].rect, Rect(484, 434, 16, 16));
    expectNear(pieces[8].uv, Rect(0.875f, 0.75f, 0.125f, 0.25f));

    // 20 pixels high: each rim shrinks to 10 pixels and the middle row goes.
    img->object().getComponent<RectTransform>()->sizeDelta = {200, 10};
    engine.step(1.f / 60);
    pieces.clear();
    for (const auto& c : ui.drawList())
        if (c.objectName == "plate") pieces.push_back(c);
    // Two 16 pixel rims do not fit into 20, so both become 10 and the middle row, now without
    // height, is left out: two rows of three remain. The rims shrink in width as well, which keeps
    // the corners square.
    ASSERT_EQ(pieces.size(), 6u);
    expectNear(pieces[0].rect, Rect(100, 430, 10, 10));
    expectNear(pieces[5].rect, Rect(490, 440, 10, 10));
    // The bottom rim still starts at its own place in the texture: thinner rims show the same
    // border texels in less space.
    EXPECT_NEAR(pieces[5].uv.y, 0.75f, 1e-5f);

    // A filled bar is not sliced.
    img->fillMethod = ImageFillMethod::Horizontal;
    engine.step(1.f / 60);
    EXPECT_EQ(std::count_if(ui.drawList().begin(), ui.drawList().end(),
                            [](const UiDrawCommand& c) { return c.objectName == "plate"; }),
              1);
}

// ---- buttons ---------------------------------------------------------------

TEST_F(UiFixture, AButtonCallsItsBoundOperationWithItsArgument) {
    UIButton& play = button("Play", {100, 100, 200, 80});
    play.onClick.push_back(UiCall::to(handler->object(), "MenuButtons", OpArg::of("Play")));
    // Arguments of different kinds, and none at all, can stand side by side on one button. The
    // expected list also fixes that bindings run in the order they were added.
    play.onClick.push_back(UiCall::to(handler->object(), "SetCount", OpArg::of(3)));
    play.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    engine.step(1.f / 60);
    tap({150, 150});
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"MenuButtons:Play", "SetCount:3", "PauseGame"}));
}

// Three gestures that each lack one part of a click. Every change of the finger gets its own step,
// so the UI sees the press, the move and the end as separate states.
TEST_F(UiFixture, ClickNeedsAPressThatBeganAndEndedOnTheButton) {
    UIButton& b = button("Play", {100, 100, 200, 80});
    b.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    engine.step(1.f / 60);
    // Outside, then slid onto the button.
    input.pressTouch(0, {50, 50});
    engine.step(1.f / 60);
    input.moveTouch(0, {150, 150});
    engine.step(1.f / 60);
    input.releaseTouch(0);
    engine.step(1.f / 60);
    EXPECT_TRUE(handler->calls.empty());
    // On the button, slid off.
    input.pressTouch(0, {150, 150});
    engine.step(1.f / 60);
    input.moveTouch(0, {500, 400});
    engine.step(1.f / 60);
    input.releaseTouch(0);
    engine.step(1.f / 60);
    EXPECT_TRUE(handler->calls.empty());
    // Cancelled.
    input.pressTouch(0, {150, 150});
    engine.step(1.f / 60);
    // The finger is still over the button, so the cancel alone is what keeps this from being a
    // click.
    input.cancelTouch(0);
    engine.step(1.f / 60);
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(UiFixture, PointerDownAndUpBindingsFollowTheFinger) {
    UIButton& fire = button("FireButton", {800, 50, 150, 150});
    fire.onPointerDownCalls.push_back(UiCall::to(handler->object(), "ShootFirePointerTrue"));
    fire.onPointerUpCalls.push_back(UiCall::to(handler->object(), "ShootFirePointerFalse"));
    fire.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    engine.step(1.f / 60);
    // A finger number other than 0, with no other finger down, so the number cannot be mistaken
    // for a position in the list of touches.
    input.pressTouch(2, {850, 100});
    engine.step(1.f / 60);
    EXPECT_EQ(handler->calls, std::vector<std::string>{"down"});
    EXPECT_TRUE(fire.isPressed());
    input.moveTouch(2, {100, 400});  // held while aiming elsewhere
    // Several frames pass with the finger held and off the button: the down binding must not run
    // again, and leaving the button must not count as letting go.
    engine.runFrames(3);
    EXPECT_EQ(handler->calls, std::vector<std::string>{"down"});
    input.releaseTouch(2);
    engine.step(1.f / 60);
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"down", "up"})) << "lifted away: no click";
    EXPECT_FALSE(fire.isPressed());
    handler->calls.clear();
    // A different finger now works the button, so it has let go of finger 2. The order is fixed as
    // well: the up binding runs before the click.
    tap({850, 100}, 5);
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"down", "up", "PauseGame"}));
}

TEST_F(UiFixture, TwoFingersHoldTwoControlsAtOnce) {
    UIButton& fire = button("FireButton", {800, 50, 150, 150});
    fire.onPointerDownCalls.push_back(UiCall::to(handler->object(), "ShootFirePointerTrue"));
    UIButton& pause = button("Pause", {0, 400, 100, 100});
    pause.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    engine.step(1.f / 60);
    input.pressTouch(0, {850, 100});
    engine.step(1.f / 60);
    // Finger 0 stays on the fire button while finger 1 presses and lifts elsewhere. The release
    // must reach just the control finger 1 had pressed, or the fire button would drop its hold.
    tap({50, 450}, 1);
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"down", "PauseGame"}));
    EXPECT_TRUE(fire.isPressed());
}

TEST_F(UiFixture, TheTopmostElementTakesTheTouch) {
    UIButton& under = button("Under", {100, 100, 300, 300});
    under.onClick.push_back(UiCall::to(handler->object(), "MenuButtons", OpArg::of("Under")));
    UIButton& over = button("Over", {200, 200, 300, 300});  // a later sibling draws on top
    over.onClick.push_back(UiCall::to(handler->object(), "MenuButtons", OpArg::of("Over")));
    engine.step(1.f / 60);
    // (250, 250) lies in both buttons, (150, 150) only in the lower one, so the first tap tests
    // the order and the second shows that the lower button still works.
    tap({250, 250});
    tap({150, 150});
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"MenuButtons:Over", "MenuButtons:Under"}));

    // A picture over a button catches the touch; a text over it lets it through.
    handler->calls.clear();
    element("Cover", {120, 120, 40, 40}).addComponent<UIImage>();
    element("Label", {300, 120, 40, 40}).addComponent<UIText>()->text = "x";
    engine.step(1.f / 60);
    // This tap hits the cover and calls nothing; the next one goes through the label. A single
    // "Under" in the list therefore proves both.
    tap({130, 130});
    tap({310, 130});
    EXPECT_EQ(handler->calls, std::vector<std::string>{"MenuButtons:Under"});
}

TEST_F(UiFixture, AnImageInsideAButtonPassesTheTouchToIt) {
    UIButton& b = button("Next", {100, 100, 300, 100});
    b.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    // The icon's place is relative to the button, so on screen it spans (110, 110) to (160, 160)
    // and the tap at (120, 120) lands on it. Being a child of the button makes the difference: the
    // picture beside a button in the test above keeps the touch.
    element("Icon", {10, 10, 50, 50}, &b.object()).addComponent<UIImage>();
    engine.step(1.f / 60);
    tap({120, 120});
    EXPECT_EQ(handler->calls, std::vector<std::string>{"PauseGame"});
}

TEST_F(UiFixture, AHigherSortingOrderCanvasIsOnTop) {
    SceneObject& dialogCanvas = engine.createObject("Dialog");
    dialogCanvas.addComponent<Canvas>()->sortingOrder = 5;
    UIButton& ok = button("OK", {0, 0, 1000, 500}, &dialogCanvas);
    ok.onClick.push_back(UiCall::to(handler->object(), "MenuButtons", OpArg::of("OK")));
    // Made after the dialog's button but on the canvas with the lower order, so creation order and
    // sorting order disagree and the sorting order has to win.
    UIButton& play = button("Play", {100, 100, 100, 100});  // in the first canvas, made later
    play.onClick.push_back(UiCall::to(handler->object(), "MenuButtons", OpArg::of("Play")));
    engine.step(1.f / 60);
    // The list is in drawing order, so its last entry is the topmost, and the touch must agree
    // with what is seen.
    EXPECT_EQ(ui.drawList().back().objectName, "OK");
    tap({150, 150});
    EXPECT_EQ(handler->calls, std::vector<std::string>{"MenuButtons:OK"});
    dialogCanvas.setActive(false);
    tap({150, 150});
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"MenuButtons:OK", "MenuButtons:Play"}));
}

TEST_F(UiFixture, AHiddenOrNonInteractableButtonDoesNothing) {
    UIButton& b = button("Play", {100, 100, 200, 80});
    b.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    b.onPointerDownCalls.push_back(UiCall::to(handler->object(), "ShootFirePointerTrue"));
    b.object().setActive(false);
    engine.step(1.f / 60);
    tap({150, 150});
    // Calling click() directly skips the touch handling, so this shows that the click itself
    // refuses on an inactive object.
    b.click();
    EXPECT_TRUE(handler->calls.empty());
    b.object().setActive(true);
    b.interactable = false;
    engine.step(1.f / 60);
    tap({150, 150});
    EXPECT_TRUE(handler->calls.empty());
    // Unlike a hidden button, one that is not interactable is still drawn, in its disabled colour.
    // Above, its pointer-down binding stays silent as well as its click.
    EXPECT_EQ(drawn("Play")->color, b.disabledColor);
    b.interactable = true;
    tap({150, 150});
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"down", "PauseGame"}));
}

// The release runs the up bindings first, and these switch off the panel that holds the button.
// Whether the button is still active must therefore be looked at after them and not before, or
// PauseGame would follow HidePanel.
TEST_F(UiFixture, AButtonHiddenByItsOwnReleaseBindingDoesNotClick) {
    SceneObject& panel = element("Panel", {0, 0, 1000, 500});
    handler->panel = &panel;
    UIButton& b = button("Done", {100, 100, 200, 80}, &panel);
    b.onPointerUpCalls.push_back(UiCall::to(handler->object(), "HidePanel"));
    b.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    engine.step(1.f / 60);
    tap({150, 150});
    EXPECT_EQ(handler->calls, std::vector<std::string>{"HidePanel"});
}

TEST_F(UiFixture, AButtonPassesATwoVectorToTheOperationItIsBoundTo) {
    UIButton& b = button("Aim left", {100, 100, 200, 80});
    b.onClick.push_back(UiCall::to(handler->object(), "Nudge", OpArg::of(Vec2{-2, 1})));
    b.onClick.push_back(UiCall::to(handler->object(), "Nudge", OpArg::of(3)));  // not a 2-vector
    // The kind follows from the type handed to OpArg::of; it is not set separately.
    EXPECT_EQ(b.onClick[0].argKind, UiArgKind::Vector2);
    // The capture has to exist before the click, as the mismatch is reported when the binding runs
    // and not when it is added.
    LogCapture log;
    b.click();
    EXPECT_EQ(handler->calls, std::vector<std::string>{"Nudge:-2,1"});
    EXPECT_TRUE(log.contains("Nudge")) << "the wrong argument is reported";
    // Authored bindings are matched against this name, so changing it would make existing scene
    // files fail to load.
    EXPECT_STREQ(uiArgKindName(UiArgKind::Vector2), "vec2") << "as scene files write it";
}

TEST_F(UiFixture, ABindingToAMissingTargetOrOperationIsReported) {
    UIButton& b = button("Rate", {100, 100, 200, 80});
    b.onClick.push_back(UiCall::to(handler->object(), "NoSuchThing"));
    // Built by hand because UiCall::to takes a target, and this binding must have none.
    UiCall unset;
    unset.operation = "PauseGame";
    b.onClick.push_back(unset);
    // C++ would turn true into 1 without a word; the binding does not, and reports the mismatch
    // instead of calling SetCount.
    b.onClick.push_back(UiCall::to(handler->object(), "SetCount", OpArg::of(true)));  // wrong argument
    b.onClick.push_back(UiCall::to(handler->object(), "PauseGame"));
    LogCapture log;
    b.click();
    // The full text is checked because it is what an author has to find the fault with: the
    // control's object name, the target's object name and the operation.
    EXPECT_TRUE(log.contains("UI control \"Rate\": no component of \"Menu\" has the operation \"NoSuchThing\""));
    EXPECT_TRUE(log.contains("UI control \"Rate\": the target of \"PauseGame\" is not set"));
    EXPECT_TRUE(log.contains("SetCount"));
    EXPECT_EQ(handler->calls, std::vector<std::string>{"PauseGame"}) << "the other bindings still run";
}

// ---- sliders ---------------------------------------------------------------

TEST(UiSliderValue, IsClampedToItsRange) {
    UISlider s;
    s.setRange(0.5f, 10.f);
    struct Case {
        float set;
        float expected;
    };
    // NaN ends at the minimum, 0.5, and does not stay in the slider.
    for (const Case c : {Case{3.f, 3.f}, Case{-1.f, 0.5f}, Case{12.f, 10.f}, Case{std::nanf(""), 0.5f}}) {
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << c.set;
    }
    s.setValue(9.f);
    s.setRange(0.f, 4.f);  // a narrower range pulls the value in
    EXPECT_FLOAT_EQ(s.value(), 4.f);
    // From here values are rounded to whole numbers: 2.6 becomes 3. A normalized 0.5 of the range
    // 0 to 4 is 2, already whole, and reads back as 0.5.
    s.setWholeNumbers(true);
    s.setValue(2.6f);
    EXPECT_FLOAT_EQ(s.value(), 3.f);
    s.setNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s.value(), 2.f);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.5f);
}

TEST_F(UiFixture, AnAuthoredValueOutsideTheRangeIsClampedWhenTheSliderWakes) {
    SceneObject* slider = nullptr;
    // Loading writes the fields as they stand, with 35 above the maximum of 20, and the value is
    // read once buildScene has returned and the slider is awake. The pointer lives outside the
    // lambda for that, and is set before the ASSERT, which would leave only the lambda.
    engine.buildScene([&] {
        slider = &engine.createObject("XSens");
        auto* s = slider->addComponent<UISlider>();
        Fields f;
        s->describe(f);
        // loadFields wants a context for links and assets. The three fields loaded here are plain
        // numbers, so both resolvers simply refuse.
        struct NoLinks : FieldContext {
            bool resolveLink(const FieldValue&, LinkValue&, std::string& e) override { e = "none"; return false; }
            std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&, std::string& e) override {
                e = "none";
                return nullptr;
            }
        } ctx;
        std::string error;
        ASSERT_TRUE(loadFields(FieldMap{{"minValue", 1.0}, {"maxValue", 20.0}, {"value", 35.0}}, f, ctx, error)) << error;
    });
    EXPECT_FLOAT_EQ(slider->getComponent<UISlider>()->value(), 20.f);
}

TEST_F(UiFixture, ASliderIsDraggedByTheFingerThatPressedIt) {
    SceneObject& obj = element("Music", {100, 100, 400, 40});
    obj.addComponent<UIImage>();
    auto* slider = obj.addComponent<UISlider>();
    slider->setRange(0, 2);
    slider->setValue(1);
    SceneObject& fill = element("Fill", {0, 0, 0, 0}, &obj);
    auto* fillRt = fill.getComponent<RectTransform>();
    // The slider works through the anchors. The fill has no size of its own, so its width is
    // wholly the share of the bar its anchors span; the handle is 20 wide, takes its height from
    // the anchors, and its centre pivot puts its middle on the value.
    fillRt->anchorMin = {0, 0};
    fillRt->anchorMax = {1, 1};
    fill.addComponent<UIImage>();
    SceneObject& handle = element("Handle", {0, 0, 20, 0}, &obj);
    auto* handleRt = handle.getComponent<RectTransform>();
    handleRt->pivot = {0.5f, 0.5f};
    handleRt->anchorMax = {0, 1};
    handle.addComponent<UIImage>();
    slider->fillRect = fillRt;
    slider->handleRect = handleRt;
    engine.step(1.f / 60);
    // The value 1 in a range of 0 to 2 is halfway: the fill covers 200 of the 400 pixels, and the
    // handle is centred on 300, so it starts at 290.
    expectNear(drawn("Fill")->rect, Rect(100, 360, 200, 40));
    expectNear(drawn("Handle")->rect, Rect(290, 360, 20, 40));

    // A press sets the value at once, without a drag: (200 - 100) / 400 is a quarter of the way,
    // and a quarter of 2 is 0.5.
    input.pressTouch(0, {200, 120});
    engine.step(1.f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The point is above the bar as well as beyond its end. The finger keeps the slider it
    // pressed, and the value stops at the maximum.
    input.moveTouch(0, {700, 300});  // past the end
    engine.step(1.f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 2.f);
    expectNear(drawn("Fill")->rect, Rect(100, 360, 400, 40));
    expectNear(drawn("Handle")->rect, Rect(490, 360, 20, 40));
    input.moveTouch(0, {0, 0});
    engine.step(1.f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    input.releaseTouch(0);
    engine.step(1.f / 60);
    input.pressTouch(0, {800, 120});  // elsewhere
    engine.step(1.f / 60);
    // Had the slider taken this press, the value would have jumped to 2, as 800 is beyond its
    // right end.
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

// The engine is set up by hand because the order is the point: the canvas is enabled while there
// is no UI system to hear of it, so the system has to pick up canvases that already exist. No
// input system is added either, and the step must do without one.
TEST(UiSystemStart, ACanvasEnabledBeforeTheSystemIsDrawn) {
    Engine engine{EngineConfig{1, Screen{100, 100}}};
    SceneObject& c = engine.createObject("Canvas");
    c.addComponent<Canvas>();
    engine.createObject("img", &c).addComponent<UIImage>();
    auto& ui = engine.addSystem<UiSystem>(engine);
    engine.step(1.f / 60);
    ASSERT_EQ(ui.drawList().size(), 1u);
    // The image has no RectTransform and still fills its parent, here the whole screen.
    EXPECT_EQ(ui.drawList()[0].rect, Rect(0, 0, 100, 100));
}

// ---- authoring -------------------------------------------------------------

struct ObjectsByName : FieldContext {
    Engine& engine;
    explicit ObjectsByName(Engine& e) : engine(e) {}
    bool resolveLink(const FieldValue& written, LinkValue& out, std::string& error) override {
        // Gives null when the written value is not a string, so a wrong kind of value and an
        // unknown name end in the same error.
        auto* name = written.as<std::string>();
        SceneObject* o = name ? engine.find(*name) : nullptr;
        if (!o) {
            error = "no object";
            return false;
        }
        out.object = o;
        return true;
    }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&, std::string& error) override {
        error = "no assets";
        return nullptr;
    }
};

TEST_F(UiFixture, ButtonBindingsAreAuthoredWithTheirArguments) {
    UIButton& b = button("Mission2Level3", {0, 0, 10, 10});
    Fields f;
    b.describe(f);
    ObjectsByName ctx(engine);
    // The three entries cover three argument kinds, each with its value under a key named after
    // the kind. Numbers are written as doubles, so "int" has to turn 7.0 into 7, and the vector is
    // a list of two numbers. "Menu" is the object the fixture made.
    FieldList clicks{FieldMap{{"target", std::string("Menu")},
                              {"operation", std::string("MenuButtons")},
                              {"argKind", std::string("text")},
                              {"text", std::string("Mission2Level3")}},
                     FieldMap{{"target", std::string("Menu")},
                              {"operation", std::string("SetCount")},
                              {"argKind", std::string("int")},
                              {"int", 7.0}},
                     FieldMap{{"target", std::string("Menu")},
                              {"operation", std::string("Nudge")},
                              {"argKind", std::string("vec2")},
                              {"vec2", FieldList{4.0, -3.0}}}};
    std::string error;
    ASSERT_TRUE(loadFields(FieldMap{{"onClick", clicks}, {"interactable", true}}, f, ctx, error)) << error;
    b.click();
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"MenuButtons:Mission2Level3", "SetCount:7", "Nudge:4,-3"}));

    Fields again;
    b.describe(again);
    // "string" looks plausible, but the kind is called "text". Loading must fail and not fall back
    // to a binding without an argument.
    EXPECT_FALSE(loadFields(FieldMap{{"onClick", FieldList{FieldMap{{"argKind", std::string("string")}}}}}, again,
                            ctx, error));
    // The message leads from the field through the list index to the key, so an author can find
    // the entry, and then lists the accepted names.
    EXPECT_EQ(error, "onClick: [0]: argKind: unknown argument kind \"string\" (none, text, int, float, bool or vec2)");
}

TEST_F(UiFixture, ACopiedButtonCallsTheCopiedTarget) {
    SceneObject& panelTemplate = engine.createTemplate("ClearPanel");
    auto* templateHandler = panelTemplate.addComponent<MenuHandler>();
    (void)templateHandler;
    SceneObject& next = engine.createTemplate("Next", &panelTemplate);
    auto* nextButton = next.addComponent<UIButton>();
    // The target is the template's own root. Spawning must redirect links that point inside the
    // copied tree to the matching object of the copy; kept as it stands, the click would reach the
    // template's handler.
    nextButton->onClick.push_back(UiCall::to(panelTemplate, "MenuButtons", OpArg::of("Next")));
    SceneObject* copy = engine.spawn(panelTemplate);
    ASSERT_NE(copy, nullptr);
    copy->transform().find("Next")->object().getComponent<UIButton>()->click();
    EXPECT_EQ(copy->getComponent<MenuHandler>()->calls, std::vector<std::string>{"MenuButtons:Next"});
    // Checked as well as the copy's list, because a call reaching both would pass the line above.
    EXPECT_TRUE(templateHandler->calls.empty());
}

// Scene files name components by these strings, so they have to stay as they are even if a class
// is renamed.
TEST_F(UiFixture, UiComponentsRegisterUnderTheirSceneNames) {
    ComponentRegistry& r = ComponentRegistry::instance();
    registerUiComponents(r);
    for (const char* name : {"Canvas", "RectTransform", "UIText", "UIImage", "UIButton", "UISlider"})
        EXPECT_NE(r.find(std::string_view(name)), nullptr) << name;
}

}  // namespace
