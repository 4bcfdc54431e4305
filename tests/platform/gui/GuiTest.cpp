// The immediate-mode GUI as the HUD, menus and crosshairs use it: what gets
// drawn where, and which button a press goes to.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Drives a small GUI through an engine stepped one frame at a time. A probe component runs the
// test's lambda as its GUI pass, the fixture turns GUI points into touches, and the tests then
// read click counters or the list of draw commands the pass left behind. Touch tests run a frame
// before the press, because a button has to be on screen when the press begins. Further tests work
// on fonts and text layout directly, and on loading and saving styles through their described
// fields.
void expectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// A component whose GUI pass is the test's lambda.
class GuiProbe : public Component {
public:
    std::function<void()> pass;
    void onGui() override {
        // The component exists before its lambda is assigned, and calling an empty std::function
        // throws.
        if (pass) pass();
    }
};

struct GuiFixture : ::testing::Test {
    testsupport::TestEngine engine{{.screen = {1920, 1080}}};
    // These references are taken from the engine, so they must stay declared after it: members are
    // initialized in the order they are declared.
    Input& input = engine.input();
    Gui& gui = engine.gui();

    // Each probe gets an object of its own, and tests that care about drawing order create probes
    // in that order. The lambdas usually refer to locals of the test body while the engine belongs
    // to the fixture, so frames may run only inside the body.
    GuiProbe& probe(const std::string& name, std::function<void()> pass) {
        auto* p = engine.createObject(name).addComponent<GuiProbe>();
        p->pass = std::move(pass);
        return *p;
    }
    // Touches arrive in screen space (origin bottom-left); tests think in
    // GUI space (origin top-left).
    Vec2 screenPoint(float guiX, float guiY) {
        // Uses the height at the time of the call, so it stays right after a resize. At 1080 high,
        // GUI y 150 becomes screen y 930.
        return {guiX, static_cast<float>(engine.screen().height) - guiY};
    }
    void press(float x, float y) { input.pressTouch(0, screenPoint(x, y)); }
    void moveTo(float x, float y) { input.moveTouch(0, screenPoint(x, y)); }
    void release() { input.releaseTouch(0); }
    void frame() { engine.step(1.f / 60); }
    const GuiDrawCommand* find(GuiDrawKind kind, int nth = 0) const {
        for (const auto& c : gui.drawList())
            if (c.kind == kind && nth-- == 0) return &c;
        return nullptr;
    }
};

// Two buttons overlapping at (150..300, 120..200); each probe counts its clicks.
struct OverlapCase {
    const char* name;
    int depthA;
    int depthB;
    // Decides which probe is created first and so which button is drawn first, separately from the
    // depths.
    bool bDrawnFirst;
    int expectA;
    int expectB;
};

class OverlappingButtons : public GuiFixture, public ::testing::WithParamInterface<OverlapCase> {};

// The press at (200, 150) lies inside both rects, so position cannot decide between them; only
// depth and drawing order can.
TEST_P(OverlappingButtons, APressGoesToTheUpperButtonOnly) {
    const OverlapCase& c = GetParam();
    int clicksA = 0, clicksB = 0;
    auto drawA = [&] {
        GUI::setDepth(c.depthA);
        if (GUI::Button(Rect(100, 100, 200, 100), "A")) ++clicksA;
    };
    auto drawB = [&] {
        GUI::setDepth(c.depthB);
        if (GUI::Button(Rect(150, 120, 200, 100), "B")) ++clicksB;
    };
    if (c.bDrawnFirst) {
        probe("b", drawB);
        probe("a", drawA);
    } else {
        probe("a", drawA);
        probe("b", drawB);
    }
    frame();
    press(200, 150);
    frame();
    EXPECT_EQ(clicksA + clicksB, 0) << "a press clicks on release, not on touch-down";
    frame();
    release();
    frame();
    // A second frame after the release would show a click that is counted twice.
    frame();
    EXPECT_EQ(clicksA, c.expectA);
    EXPECT_EQ(clicksB, c.expectB);
}

// With depths 1 and 0, B gets the press in either drawing order, and with 0 and 3 it is A: the
// lower depth is on top. At equal depths the button drawn first takes it, checked both ways round
// so that neither name is favoured.
INSTANTIATE_TEST_SUITE_P(
    DepthAndDrawingOrder, OverlappingButtons,
    ::testing::Values(OverlapCase{"LowerDepthDrawnLater", 1, 0, false, 0, 1},
                      OverlapCase{"LowerDepthDrawnFirst", 1, 0, true, 0, 1},
                      OverlapCase{"OtherButtonOnTop", 0, 3, false, 1, 0},
                      OverlapCase{"EqualDepthFirstDrawnWins", 0, 0, true, 0, 1},
                      OverlapCase{"EqualDepthFirstDrawnWinsA", 0, 0, false, 1, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// The point (110, 105) is left of B's edge at 150 and above its top at 120. Being on top must not
// let B take presses outside its own rect.
TEST_F(GuiFixture, APressOutsideTheCoveredPartReachesTheLowerButton) {
    int clicksA = 0, clicksB = 0;
    probe("a", [&] { GUI::setDepth(1); if (GUI::Button(Rect(100, 100, 200, 100), "A")) ++clicksA; });
    probe("b", [&] { GUI::setDepth(0); if (GUI::Button(Rect(150, 120, 200, 100), "B")) ++clicksB; });
    frame();
    press(110, 105);  // only inside A
    frame();
    release();
    frame();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

struct PathCase {
    const char* name;
    Vec2 down;
    Vec2 up;
    // Ends the touch by cancelling it instead of lifting the finger.
    bool cancel;
    int clicks;
};

class PressPaths : public GuiFixture, public ::testing::WithParamInterface<PathCase> {};

// The button covers 500 to 800 across and 400 to 500 down. The finger goes down, moves and leaves
// in separate frames, so the button sees every stage.
TEST_P(PressPaths, AButtonClicksOnlyForAPressThatBeganAndEndedInside) {
    const PathCase& c = GetParam();
    int clicks = 0;
    std::vector<uint64_t> clickFrames;
    probe("menu", [&] {
        if (GUI::Button(Rect(500, 400, 300, 100), "Play")) {
            ++clicks;
            clickFrames.push_back(engine.time().frameCount());
        }
    });
    frame();
    press(c.down.x, c.down.y);
    frame();
    moveTo(c.up.x, c.up.y);
    frame();
    if (c.cancel)
        input.cancelTouch(0);
    else
        release();
    frame();
    // One more frame after the end of the touch, to catch a late or repeated click.
    frame();
    EXPECT_EQ(clicks, c.clicks);
    if (c.clicks == 1) {
        // Frame 1 shows the button, 2 sees the press, 3 the move and 4 the release, so a click
        // noticed a pass late would record 5.
        EXPECT_EQ(clickFrames, std::vector<uint64_t>{4}) << "in the pass of the release";
    }
}

// The first path ends near the opposite corner, so moving within the button must not lose the
// click. The cancelled press stays on one point inside, which leaves the cancel as the sole reason
// for no click.
INSTANTIATE_TEST_SUITE_P(
    Paths, PressPaths,
    ::testing::Values(PathCase{"InsideToInside", {510, 410}, {790, 490}, false, 1},
                      PathCase{"OutsideToInside", {400, 410}, {600, 450}, false, 0},
                      PathCase{"InsideToOutside", {600, 450}, {900, 450}, false, 0},
                      PathCase{"OutsideToOutside", {100, 100}, {120, 100}, false, 0},
                      PathCase{"InsideCancelled", {600, 450}, {600, 450}, true, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// The dialog's button lies under the finger both when it appears and at the release. Only the
// start of the press was elsewhere, so a menu that pops up under a held finger must not be
// triggered.
TEST_F(GuiFixture, AButtonShownOnlyAfterThePressBeganIsNotClickedByIt) {
    bool dialog = false;
    int resumes = 0;
    probe("hud", [&] {
        if (dialog && GUI::Button(Rect(0, 0, 400, 400), "Resume")) ++resumes;
    });
    frame();
    press(100, 100);
    frame();
    dialog = true;
    frame();
    release();
    frame();
    EXPECT_EQ(resumes, 0);
}

TEST_F(GuiFixture, ASecondFingerDoesNotDisturbTheFirstPress) {
    int clicks = 0;
    probe("menu", [&] { if (GUI::Button(Rect(0, 0, 100, 100), "")) ++clicks; });
    frame();
    press(50, 50);
    frame();
    // The second finger comes down and lifts far from the button while the first is still held.
    // Its release must neither click the button nor end the first press.
    input.pressTouch(1, screenPoint(900, 900));
    frame();
    input.releaseTouch(1);
    frame();
    EXPECT_EQ(clicks, 0);
    release();
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiFixture, AScreenFractionRectFollowsAScreenResize) {
    // The rect is worked out inside the pass, so each frame uses the current screen size.
    probe("logo", [&] { GUI::DrawTexture(GUI::FractionRect(0.02f, 0.55f, 0.35f, 0.25f), std::make_shared<Texture>(4, 4)); });
    frame();
    ASSERT_NE(find(GuiDrawKind::Texture), nullptr);
    // Kept by value, since the next frame draws anew.
    const Rect big = find(GuiDrawKind::Texture)->rect;
    EXPECT_FLOAT_EQ(big.x, 0.02f * 1920);
    EXPECT_FLOAT_EQ(big.y, 0.55f * 1080);
    EXPECT_FLOAT_EQ(big.width, 0.35f * 1920);
    EXPECT_FLOAT_EQ(big.height, 0.25f * 1080);
    // The left edge goes from 38.4 to 16 pixels, 0.02 of each width.
    engine.screen() = Screen{800, 480};
    frame();
    const Rect small = find(GuiDrawKind::Texture)->rect;
    EXPECT_FLOAT_EQ(small.x, 0.02f * 800);
    EXPECT_FLOAT_EQ(small.y, 0.55f * 480);
    EXPECT_FLOAT_EQ(small.width, 0.35f * 800);
    EXPECT_FLOAT_EQ(small.height, 0.25f * 480);
}

// A 16:9 icon in a rect of screen fractions: whole and centred on a screen
// of another shape, over all of the rect on its own shape.
TEST_F(GuiFixture, ATextureScaledToFitKeepsItsShapeOnAnyScreen) {
    auto coin = std::make_shared<Texture>(128, 72);
    GuiProbe& icon =
        probe("coin", [&] { GUI::DrawTexture(GUI::FractionRect(0.3f, 0.12f, 0.1f, 0.1f), coin, GUI::ScaleMode::ScaleToFit); });
    struct Case {
        int width, height;
        Rect drawn;
    };
    // On 1024x768 the rect is 102.4 by 76.8. The full width needs only 57.6 of height, and half of
    // the remaining 19.2 moves the icon down from 92.16 to 101.76. On 2520x1080 the height is the
    // limit: 192 of 252 wide, so the icon starts 30 further right, at 786.
    for (const Case& c : {Case{1920, 1080, {576, 129.6f, 192, 108}}, Case{1024, 768, {307.2f, 101.76f, 102.4f, 57.6f}},
                          Case{2520, 1080, {786, 129.6f, 192, 108}}}) {
        engine.screen() = Screen{c.width, c.height};
        frame();
        const GuiDrawCommand* drawn = find(GuiDrawKind::Texture);
        ASSERT_NE(drawn, nullptr);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(drawn->rect.x, c.drawn.x, 1e-3f);
        EXPECT_NEAR(drawn->rect.y, c.drawn.y, 1e-3f);
        EXPECT_NEAR(drawn->rect.width, c.drawn.width, 1e-3f);
        EXPECT_NEAR(drawn->rect.height, c.drawn.height, 1e-3f);
        EXPECT_NEAR(drawn->imageRect.width / drawn->imageRect.height, 128.f / 72.f, 1e-4f);
    }
    // Mirrored across, it is still drawn whole over the same band, mirrored.
    icon.pass = [&] { GUI::DrawTexture(Rect(200, 0, -200, 72), coin, GUI::ScaleMode::ScaleToFit); };
    frame();
    const GuiDrawCommand* mirrored = find(GuiDrawKind::Texture);
    ASSERT_NE(mirrored, nullptr);
    // The rect spans 0 to 200 and the coin is 128 wide, so it covers 36 to 164. Mirroring keeps
    // the sign of the width, so x names the right-hand edge.
    EXPECT_NEAR(mirrored->imageRect.x, 164.f, 1e-3f);
    EXPECT_NEAR(mirrored->imageRect.width, -128.f, 1e-3f);
    EXPECT_NEAR(mirrored->imageRect.height, 72.f, 1e-3f);
}

TEST_F(GuiFixture, ButtonsFollowAResizeAndStillTakePresses) {
    int clicks = 0;
    probe("hud", [&] { if (GUI::Button(GUI::FractionRect(0.5f, 0.5f, 0.25f, 0.25f), "")) ++clicks; });
    // The button now covers 500 to 750 both ways. At the fixture's own 1920x1080 it would start at
    // x 960, so the press at (600, 600) hits only if the rect followed the resize.
    engine.screen() = Screen{1000, 1000};
    frame();
    press(600, 600);
    frame();
    release();
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiFixture, ALabelIsDrawnWithItsStyle) {
    GUIStyle style;
    style.fontSize = 35;
    style.textColor = Color::white();
    style.bold = true;
    style.alignment = TextAnchor::MiddleLeft;
    // The order is left, right, top, bottom, so this moves the text 8 in from the left and nowhere
    // else.
    style.padding = {8, 0, 0, 0};
    probe("score", [&] {
        GUI::setColor(Color(1, 1, 1, 0.5f));
        GUI::Label(Rect(100, 200, 600, 100), "Score:120", style);
    });
    frame();
    const GuiDrawCommand* cmd = find(GuiDrawKind::Label);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, "Score:120");
    EXPECT_EQ(cmd->rect, Rect(100, 200, 600, 100));
    EXPECT_EQ(cmd->style.fontSize, 35);
    EXPECT_TRUE(cmd->style.bold);
    EXPECT_EQ(cmd->textColor, Color(1, 1, 1, 0.5f));  // the style's colour under the GUI tint
    ASSERT_EQ(cmd->textLayout.lines.size(), 1u);
    EXPECT_EQ(cmd->textLayout.pixelSize, 35);
    const Rect& text = cmd->textLayout.bounds;
    EXPECT_FLOAT_EQ(text.x, 108);  // left edge after the padding
    EXPECT_NEAR(text.y + text.height / 2, 250, 0.5f);  // middle of the rect
    // Exact widths depend on the font, so only bounds are checked: wider than 100 pixels, yet
    // narrower than the label.
    EXPECT_GT(text.width, 100);
    EXPECT_LT(text.width, 600);
    EXPECT_GT(text.height, 35);
}

TEST_F(GuiFixture, TextIsMeasuredWithTheRealFont) {
    ASSERT_TRUE(gui.fonts().hasRealFont());
    FontLibrary& f = gui.fonts();
    const float narrow = f.lineWidth(U"iiii", 40, false);
    const float wide = f.lineWidth(U"WWWW", 40, false);
    EXPECT_GT(wide, narrow * 2) << "a proportional font";
    // Twice the size should give about twice the width; the 3 pixels leave room for widths that do
    // not scale exactly.
    EXPECT_NEAR(f.lineWidth(U"Score", 48, false), 2 * f.lineWidth(U"Score", 24, false), 3.f);
    EXPECT_GT(f.lineWidth(U"Score", 24, true), f.lineWidth(U"Score", 24, false));
    const Glyph& g = f.glyph(U'H', 32, false);
    // A page of -1 marks a glyph without a bitmap, and the page number is used as an index below.
    EXPECT_GE(g.page, 0);
    EXPECT_GT(g.width, 10);
    EXPECT_GT(g.height, 15);
    // The atlas holds the glyph's coverage.
    const auto& page = *f.atlasPages().at(static_cast<size_t>(g.page));
    // Adds up the alpha inside the glyph's box, so an empty bitmap or a box pointing at a blank
    // part of the page fails.
    float covered = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) covered += page.pixel(g.atlasX + x, g.atlasY + y).a;
    EXPECT_GT(covered, 20);
}

TEST(GuiFonts, WithoutTheFontFileTextIsStillMeasuredAndTheGapReported) {
    // Capturing starts before the library is built, so a report made by its constructor is caught
    // as well.
    LogCapture log;
    FontLibrary fonts("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
    EXPECT_FALSE(fonts.hasRealFont());
    // Without a font each character counts as 0.6 of the size: 4 * 0.6 * 20 = 48, and bold makes
    // no difference.
    EXPECT_FLOAT_EQ(fonts.lineWidth(U"abcd", 20, false), 4 * 0.6f * 20);
    EXPECT_FLOAT_EQ(fonts.lineWidth(U"abcd", 20, true), 4 * 0.6f * 20);
    EXPECT_EQ(fonts.glyph(U'a', 20, false).page, -1);
    // Two files are missing and several measurements were made, yet there must be just one report.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("/nonexistent/regular.ttf"));
}

TEST(GuiFonts, GlyphQuadsSitInsideTheLaidOutText) {
    FontLibrary fonts;
    // The braces give size, bold, alignment and word wrap, in that order.
    const TextLayout layout = layoutText(fonts, "Hi, g", {32, false, TextAnchor::MiddleCenter, false}, Rect(0, 0, 400, 100));
    const auto quads = glyphQuads(fonts, layout);
    ASSERT_EQ(quads.size(), 4u) << "the space has no bitmap";
    const Rect& b = layout.bounds;
    for (const auto& q : quads) {
        EXPECT_GE(q.target.x, b.x - 2);
        EXPECT_LE(q.target.x + q.target.width, b.x + b.width + 2);
        EXPECT_GE(q.target.y, b.y - 1);
        EXPECT_LE(q.target.y + q.target.height, b.y + b.height + 1);
        // A glyph is copied at the width it has in the atlas; stretching it would blur the text.
        EXPECT_EQ(q.source.width, q.target.width);
    }
    // Quad 0 is the H and quad 3 the g, because the space yields none. GUI y grows downwards, so
    // the larger bottom edge is the lower one.
    EXPECT_GT(quads[3].target.y + quads[3].target.height, quads[0].target.y + quads[0].target.height)
        << "the g reaches below the baseline";
}

struct AlignCase {
    TextAnchor anchor;
    float fx;  // where the text box sits: 0 left/top, 0.5 centre, 1 right/bottom
    float fy;
};

class LabelAlignment : public GuiFixture, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignment, PlacesTheTextInItsRect) {
    GUIStyle style;
    style.fontSize = 20;
    style.alignment = GetParam().anchor;
    const Rect area(50, 60, 400, 200);
    probe("label", [&] { GUI::Label(area, "Best:620M", style); });
    frame();
    const Rect& b = find(GuiDrawKind::Label)->textLayout.bounds;
    // The fraction applies to the space left over, not to the whole rect. Text 100 wide in this
    // 400 wide area would start at 50 + 300 * 0.5 = 200 when centred, and at 350 when
    // right-aligned.
    EXPECT_NEAR(b.x, area.x + (area.width - b.width) * GetParam().fx, 0.01f);
    EXPECT_NEAR(b.y, area.y + (area.height - b.height) * GetParam().fy, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(NineAnchors, LabelAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::UpperCenter, 0.5f, 0},
                                           AlignCase{TextAnchor::UpperRight, 1, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 0.5f},
                                           AlignCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{TextAnchor::MiddleRight, 1, 0.5f},
                                           AlignCase{TextAnchor::LowerLeft, 0, 1},
                                           AlignCase{TextAnchor::LowerCenter, 0.5f, 1},
                                           AlignCase{TextAnchor::LowerRight, 1, 1}));

TEST_F(GuiFixture, LineBreaksAndWordWrapMakeLines) {
    GUIStyle style;
    style.fontSize = 35;
    style.alignment = TextAnchor::MiddleCenter;
    // Copied after the size and alignment are set, so the two styles differ in word wrap alone.
    GUIStyle wrapping = style;
    wrapping.wordWrap = true;
    probe("msg", [&] {
        GUI::Label(Rect(0, 0, 300, 200), "620 M.\n+6300Score.\n+50Coins.\n+Hit Head", style);
        GUI::Label(Rect(0, 0, 120, 200), "one two three four", wrapping);
    });
    frame();
    const auto& kill = find(GuiDrawKind::Label, 0)->textLayout;
    // Three line breaks make four lines even though wrapping is off.
    ASSERT_EQ(kill.lines.size(), 4u);
    EXPECT_GT(kill.lines[1].baseline, kill.lines[0].baseline);
    const auto& wrapped = find(GuiDrawKind::Label, 1)->textLayout;
    // How many words fit in 120 pixels depends on the font, so the test asks for at least one
    // break and for lines that stay within the width.
    EXPECT_GE(wrapped.lines.size(), 2u);
    for (const auto& l : wrapped.lines) EXPECT_LE(l.width, 120.f);
}

// Labels keep their layout from one pass to the next: whatever decides the
// layout changing between passes must still lay the text out again.
TEST_F(GuiFixture, ALabelIsLaidOutAgainWhenItsTextSizeWrapOrRectChanges) {
    // The lambda reads these values afresh in each pass, so changing them here changes the next
    // label drawn.
    struct Shown {
        std::string text = "one two three four";
        Rect rect{0, 0, 400, 200};
        GUIStyle style;
    } shown;
    shown.style.fontSize = 30;
    probe("label", [&] { GUI::Label(shown.rect, shown.text, shown.style); });
    auto layoutNow = [&] {
        frame();
        // Returned by value, so a result stays as it was when later frames draw again.
        return find(GuiDrawKind::Label)->textLayout;
    };
    // The reference result: laid out directly from the current values, with nothing kept from
    // earlier passes. The padding has to be taken off the rect first, as the label does.
    auto freshLayout = [&] {
        TextFormat format{shown.style.fontSize, shown.style.bold, shown.style.alignment, shown.style.wordWrap};
        return layoutText(gui.fonts(), shown.text, format, shown.style.padding.shrink(shown.rect));
    };
    auto same = [](const TextLayout& a, const TextLayout& b) {
        // Comparing the line counts first also keeps the loop below within both lists. All
        // comparisons are exact, since equal inputs must give equal layouts.
        if (a.lines.size() != b.lines.size() || a.pixelSize != b.pixelSize || !(a.bounds == b.bounds)) return false;
        for (size_t i = 0; i < a.lines.size(); ++i)
            if (a.lines[i].text != b.lines[i].text || a.lines[i].x != b.lines[i].x ||
                a.lines[i].baseline != b.lines[i].baseline)
                return false;
        return true;
    };
    const TextLayout first = layoutNow();
    EXPECT_TRUE(same(layoutNow(), first)) << "the same label in the next pass";
    // The changes add up instead of being undone. By the last one the original text returns in
    // another size, weight, width and alignment, so a layout remembered by its text alone would be
    // the wrong one.
    const std::vector<std::function<void()>> changes = {
        [&] { shown.text = "one two"; },
        [&] { shown.style.fontSize = 18; },
        [&] { shown.rect.width = 120; shown.style.wordWrap = true; },
        [&] { shown.rect.x = 300.25f; },
        [&] { shown.style.alignment = TextAnchor::LowerRight; },
        [&] { shown.style.bold = true; },
        [&] { shown.text = "one two three four"; },  // back to a text laid out passes ago
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        EXPECT_TRUE(same(layoutNow(), freshLayout())) << "change " << i;
        // The second pass has nothing new to show and may use the kept layout, which must be the
        // changed one.
        EXPECT_TRUE(same(layoutNow(), freshLayout())) << "change " << i << ", a pass later";
    }
}

TEST_F(GuiFixture, TintsApplyToWhatIsDrawnAfterThemUntilThePassEnds) {
    auto crosshair = std::make_shared<Texture>(64, 64);
    GUIStyle boxed;
    boxed.background = std::make_shared<Texture>(2, 2);
    probe("gun", [&] {
        GUI::setColor(Color(1, 1, 1, 0.8f));  // the rifle leaves its tint set
    });
    // Created after the gun, so its pass runs with the tint the gun left set. Unlike depth and
    // skin, tints carry over from one component to the next within a pass.
    probe("health", [&] {
        GUI::setBackgroundColor(Color::red());
        GUI::DrawTexture(Rect(0, 0, 64, 64), crosshair);
        GUI::Box(Rect(0, 0, 10, 10), "", boxed);
    });
    frame();
    const GuiDrawCommand* tex = find(GuiDrawKind::Texture);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->texture, crosshair);
    EXPECT_EQ(tex->tint, Color(1, 1, 1, 0.8f));
    const GuiDrawCommand* box = find(GuiDrawKind::Box);
    EXPECT_EQ(box->background, boxed.background);
    // The two tints multiply: red times white at 0.8 alpha. The plain texture above takes the
    // general tint and ignores the background one.
    EXPECT_EQ(box->backgroundTint, Color(1, 0, 0, 0.8f));
    EXPECT_EQ(gui.color(), Color(1, 1, 1, 0.8f));
    // A new pass starts clean.
    gui.beginGui();
    EXPECT_EQ(gui.color(), Color::white());
    EXPECT_EQ(gui.backgroundColor(), Color::white());
    EXPECT_EQ(gui.depth(), 0);
}

TEST_F(GuiFixture, ButtonsShowTheirImageFittedInsideTheRect) {
    auto pause = std::make_shared<Texture>(100, 50);
    GUIStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    probe("hud", [&] {
        GUI::Button(Rect(0, 0, 60, 60), pause, style);   // scaled down to fit
        GUI::Button(Rect(0, 100, 400, 400), pause, style);  // never scaled up
    });
    frame();
    EXPECT_EQ(find(GuiDrawKind::Button, 0)->texture, pause);
    // An image 100 by 50 shrinks by 0.6 to 60 by 30, leaving 15 above and below.
    expectNear(find(GuiDrawKind::Button, 0)->imageRect, Rect(0, 15, 60, 30));
    // The larger rect has room to spare, so the image keeps its size and is centred: (400 - 100) /
    // 2 = 150 across and 100 + (400 - 50) / 2 = 275 down.
    expectNear(find(GuiDrawKind::Button, 1)->imageRect, Rect(150, 275, 100, 50));
}

TEST_F(GuiFixture, SkinsGiveDefaultStylesAndCustomStylesByIndex) {
    auto skin = std::make_shared<GUISkin>();
    skin->name = "hud";
    skin->customStyles.resize(3);
    skin->customStyles[2].fontSize = 27;
    probe("hud", [&] {
        GUI::setSkin(skin);
        GUI::skin().label.fontSize = 24;  // changes the skin itself
        GUI::Label(Rect(0, 0, 10, 10), "a");
        GUI::Button(Rect(0, 0, 10, 10), "b", GUI::skin().customStyle(2));
    });
    frame();
    // The facade hands out the skin itself and not a copy, so a change made during the pass stays
    // in the shared object.
    EXPECT_EQ(skin->label.fontSize, 24);
    EXPECT_EQ(find(GuiDrawKind::Label)->style.fontSize, 24);
    EXPECT_EQ(find(GuiDrawKind::Button)->style.fontSize, 27);
    // The next pass starts with the default skin again.
    gui.beginGui();
    EXPECT_EQ(&gui.skin(), &gui.defaultSkin());
}

TEST_F(GuiFixture, AMissingCustomStyleIsReportedAgainstTheDrawingComponent) {
    auto skin = std::make_shared<GUISkin>();
    skin->name = "levelSkin";
    skin->customStyles.resize(3);
    // The skin holds styles 0 to 2. It is asked from within the probe's pass, which is how the
    // report can name the component that drew, and the label must still be drawn with some style.
    probe("GamePlay", [&] { GUI::Label(Rect(0, 0, 1, 1), "x", skin->customStyle(9)); });
    LogCapture log;
    frame();
    frame();
    EXPECT_TRUE(log.contains("GUI skin \"levelSkin\" has no custom style 9 (it holds 3)"));
    EXPECT_TRUE(log.contains("GamePlay"));
}

TEST_F(GuiFixture, AFixedSizeInTheStyleOverridesTheRect) {
    GUIStyle fixed;
    fixed.fixedWidth = 300;
    fixed.fixedHeight = 40;
    int clicks = 0;
    probe("hud", [&] { if (GUI::Button(Rect(10, 10, 50, 50), "", fixed)) ++clicks; });
    frame();
    // The style's size replaces width and height, while the corner stays where the caller put it.
    // The button then covers 10 to 310 across and 10 to 50 down.
    EXPECT_EQ(find(GuiDrawKind::Button)->rect, Rect(10, 10, 300, 40));
    press(250, 30);  // outside the asked rect, inside the drawn one
    frame();
    release();
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiFixture, ASliderClampsItsValueAndFollowsTheFinger) {
    float value = 7.f;  // outside the range
    GUIStyle track;
    track.fixedWidth = 210;
    track.fixedHeight = 20;
    GUIStyle thumb;
    thumb.fixedWidth = 10;
    thumb.fixedHeight = 20;
    // The slider keeps no value for the caller: it returns the new one, and the pass stores it for
    // the next frame.
    probe("slider", [&] { value = GUI::HorizontalSlider(Rect(100, 100, 50, 50), value, 0.f, 2.f, track, thumb); });
    frame();
    EXPECT_FLOAT_EQ(value, 2.f);
    const GuiDrawCommand* bar = find(GuiDrawKind::SliderTrack);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rect, Rect(100, 100, 210, 20));
    // The track is 210 wide and the thumb 10, so the thumb's left edge travels 200 pixels, from
    // 100 to 300, and stands at the far end for the value 2.
    EXPECT_EQ(find(GuiDrawKind::SliderThumb)->rect, Rect(300, 100, 10, 20));

    press(205, 110);  // the thumb's centre travels 105..305
    frame();
    frame();
    // The value is (x - 105) / 200 of the range: 100 / 200 * 2 = 1.
    EXPECT_NEAR(value, 1.f, 1e-4f);
    // Left of the track altogether, so the value stops at the lower end instead of going negative.
    moveTo(0, 110);
    frame();
    EXPECT_FLOAT_EQ(value, 0.f);
    moveTo(155, 500);  // the finger may leave the track while dragging
    frame();
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    release();
    frame();
    // Had the drag still been active, this x would give 1.95.
    moveTo(300, 110);
    frame();
    EXPECT_NEAR(value, 0.5f, 1e-4f) << "released";
}

TEST_F(GuiFixture, TheDrawOrderPutsLowerDepthsOnTop) {
    auto t = std::make_shared<Texture>(1, 1);
    probe("hud", [&] {
        GUI::setDepth(0);
        GUI::DrawTexture(Rect(0, 0, 1, 1), t);
        GUI::setDepth(1);
        GUI::DrawTexture(Rect(1, 0, 1, 1), t);
        GUI::setDepth(0);
        GUI::DrawTexture(Rect(2, 0, 1, 1), t);
        GUI::setDepth(-1);
        GUI::DrawTexture(Rect(3, 0, 1, 1), t);
    });
    frame();
    std::vector<float> xs;
    for (const auto* c : gui.drawOrder()) xs.push_back(c->rect.x);
    // Painted from back to front: depth 1 first, then the two at depth 0 in the order they were
    // drawn, then -1 over everything.
    EXPECT_EQ(xs, (std::vector<float>{1, 0, 2, 3}));
}

TEST_F(GuiFixture, TheFacadeReachesTheRunningEnginesGui) {
    EXPECT_EQ(&GUI::system(), &gui);
    // Making a second engine turns the facade towards it, although the fixture's engine is still
    // alive. It has no GUI, and the facade must say so by throwing instead of falling back to the
    // other one.
    Engine other;  // no Gui
    EXPECT_THROW(GUI::system(), MissingReference);
}

// ---- authoring -------------------------------------------------------------

class AssetsByName : public FieldContext {
public:
    std::map<std::string, std::shared_ptr<Asset>> assets;
    bool resolveLink(const FieldValue&, LinkValue&, std::string& error) override {
        error = "no links here";
        return false;
    }
    // The wanted type is ignored, so a test has to register an asset of the right kind under the
    // name. An unknown name gives null together with an error text.
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string& name, std::string& error) override {
        auto it = assets.find(name);
        if (it == assets.end()) {
            error = "no asset \"" + name + "\"";
            return nullptr;
        }
        return it->second;
    }
};

TEST(GuiAuthoring, ASkinIsAuthoredThroughItsFields) {
    AssetsByName ctx;
    auto pauseTex = std::make_shared<Texture>(8, 8);
    ctx.assets["pauseButton"] = pauseTex;
    FieldMap style{{"fontSize", 35.0},
                   {"textColor", FieldList{1.0, 1.0, 1.0}},
                   {"bold", true},
                   {"alignment", std::string("MiddleLeft")},
                   {"fixedWidth", 120.0},
                   {"background", std::string("pauseButton")},
                   {"padding", FieldMap{{"left", 4.0}, {"top", 2.0}}}};
    // The alignment is a number here and a name in the custom style, and both forms must load. The
    // empty map makes a style of defaults, which puts the filled one at index 1.
    FieldMap values{{"name", std::string("hudSkin")},
                    {"label", FieldMap{{"fontSize", 20.0}, {"alignment", 4.0}}},
                    {"customStyles", FieldList{FieldMap{}, style}}};
    GUISkin skin;
    Fields f;
    // Ties the descriptions in f to this skin, so loading through f writes straight into it.
    skin.describe(f);
    std::string error;
    ASSERT_TRUE(loadFields(values, f, ctx, error)) << error;
    EXPECT_EQ(skin.name, "hudSkin");
    EXPECT_EQ(skin.label.fontSize, 20);
    EXPECT_EQ(skin.label.alignment, TextAnchor::MiddleCenter);
    ASSERT_EQ(skin.customStyles.size(), 2u);
    const GUIStyle& s = skin.customStyle(1);
    EXPECT_EQ(s.fontSize, 35);
    // Three components were authored, so the alpha must have come out as 1 for the colour to equal
    // white.
    EXPECT_EQ(s.textColor, Color::white());
    EXPECT_TRUE(s.bold);
    EXPECT_EQ(s.alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(s.fixedWidth, 120);
    EXPECT_EQ(s.background, pauseTex);
    // Only left and top were authored; the sides left out stay 0.
    EXPECT_EQ(s.padding, (RectOffset{4, 0, 2, 0}));
}

TEST(GuiAuthoring, ABadAlignmentIsNamedInTheError) {
    AssetsByName ctx;
    struct Case {
        FieldValue value;
        const char* expected;
    };
    // One case for each way to go wrong: an unknown name, a number beyond the nine anchors, and a
    // value of the wrong type.
    const Case cases[] = {
        {std::string("Middle"), "alignment: unknown text anchor \"Middle\""},
        {12.0, "alignment: text anchor number must be 0 to 8"},
        {true, "alignment: expected a text anchor name"},
    };
    for (const auto& c : cases) {
        GUIStyle style;
        Fields f;
        style.describe(f);
        std::string error;
        EXPECT_FALSE(loadFields(FieldMap{{"alignment", c.value}}, f, ctx, error));
        // Finding the text at position 0 means the error starts with it; more may follow. The
        // field's name comes first so that an author can find the bad entry.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST(GuiAuthoring, AStyleSavesAndLoadsBackTheSame) {
    AssetsByName ctx;
    GUIStyle a;
    a.fontSize = 30;
    a.alignment = TextAnchor::LowerRight;
    a.wordWrap = true;
    a.padding = {1, 2, 3, 4};
    FieldValue saved = FieldCodec<GUIStyle>::save(a);
    // Starts from defaults, so values that differ from them can only have come through the saved
    // form.
    GUIStyle b;
    std::string error;
    ASSERT_TRUE(FieldCodec<GUIStyle>::load(saved, b, ctx, error)) << error;
    EXPECT_EQ(b.fontSize, 30);
    EXPECT_EQ(b.alignment, TextAnchor::LowerRight);
    EXPECT_TRUE(b.wordWrap);
    EXPECT_EQ(b.padding, a.padding);
}

TEST(TextDecoding, Utf8BecomesCodepointsAndBadBytesAreReplaced) {
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(decodeUtf8("Aé€😀"), (std::u32string{U'A', U'\u00e9', U'\u20ac', U'\U0001F600'}));
    // A continuation byte with nothing before it becomes a single replacement, and reading goes on
    // with the next character.
    EXPECT_EQ(decodeUtf8("a\x80z"), (std::u32string{U'a', U'\uFFFD', U'z'}));
    // The first two bytes of a three-byte character give two replacements, one for each byte,
    // without reading past the end.
    EXPECT_EQ(decodeUtf8("\xE2\x82"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
}

}  // namespace

TEST_F(GuiFixture, AStyleCopyChangesOneControlAndLeavesTheSkinAsAuthored) {
    auto skin = std::make_shared<GUISkin>();
    skin->label.fontSize = 18;
    probe("score", [&] {
        GUI::setSkin(skin);
        GUI::Label(Rect(0, 0, 10, 10), "big",
                   GUI::skin().label.withFontSize(35).withBold(true).withAlignment(TextAnchor::MiddleCenter));
        GUI::Label(Rect(0, 0, 10, 10), "after");
    });
    frame();
    const GuiDrawCommand* big = find(GuiDrawKind::Label, 0);
    const GuiDrawCommand* after = find(GuiDrawKind::Label, 1);
    ASSERT_TRUE(big && after);
    EXPECT_EQ(big->style.fontSize, 35);
    EXPECT_TRUE(big->style.bold);
    EXPECT_EQ(big->style.alignment, TextAnchor::MiddleCenter);
    // The chained with... calls work on copies. Had they changed the skin itself, this label would
    // be drawn at 35 too.
    EXPECT_EQ(after->style.fontSize, 18) << "the next label still draws as the skin says";
    EXPECT_EQ(skin->label.fontSize, 18);
    EXPECT_FALSE(skin->label.bold);
}

TEST_F(GuiFixture, DepthAndSkinBelongToTheComponentThatSetsThem) {
    auto skin = std::make_shared<GUISkin>();
    skin->label.fontSize = 40;
    probe("hud", [&] {
        GUI::setDepth(-5);
        GUI::setSkin(skin);
        GUI::Label(Rect(0, 0, 10, 10), "top");
    });
    // Sets nothing itself and runs after the hud's pass, so any depth or skin left over from there
    // would show up in this label.
    probe("rifle", [&] { GUI::Label(Rect(0, 0, 10, 10), "plain"); });
    frame();
    const GuiDrawCommand* top = find(GuiDrawKind::Label, 0);
    const GuiDrawCommand* plain = find(GuiDrawKind::Label, 1);
    ASSERT_TRUE(top && plain);
    EXPECT_EQ(top->depth, -5);
    EXPECT_EQ(top->style.fontSize, 40);
    EXPECT_EQ(plain->depth, 0);
    EXPECT_NE(plain->style.fontSize, 40);
}
