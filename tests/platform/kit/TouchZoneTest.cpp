// Touch zones: the on-screen areas the touch controls poll every frame for
// presses, releases, stick directions and aim drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/gui/Gui.h"
#include "platform/kit/TouchZone.h"
#include "support/TestEngine.h"

namespace kit_test {
namespace {

// Polls one zone each frame, as the touch controls do, and notes the answers.
class ZonePoller : public Component {
public:
    TouchZone zone;
    std::vector<bool> pressed, released;
    std::vector<Vec2> touchDirections, drags;
    void describe(Fields& f) override { f.field("zone", zone); }
    void onFrame() override {
        pressed.push_back(zone.pressed());
        released.push_back(zone.released());
        touchDirections.push_back(zone.touchDirection());
        drags.push_back(zone.dragDirection());
    }
};

// A 200 x 200 zone in the bottom-right corner of the 800 x 600 screen:
// screen pixels x 600..800, y 0..200 (origin bottom-left).
TouchZone cornerZone() {
    TouchZone z;
    z.anchor = {1, 1};
    z.rect = {-200, -200, 200, 200};
    return z;
}

constexpr Vec2 kInside{700, 100};
constexpr Vec2 kOutside{300, 300};

struct TouchZoneTest : KitScene {
    ZonePoller& poller = *object("Controls").addComponent<ZonePoller>();
    TouchZoneTest() { poller.zone = cornerZone(); }
};

TEST_F(TouchZoneTest, PlacesItsRectFromTheAnchorOnEveryScreenSize) {
    EXPECT_EQ(poller.zone.guiRect(), (Rect{600, 400, 200, 200}));
    EXPECT_EQ(poller.zone.screenRect(), (Rect{600, 0, 200, 200}));
    engine.screen() = Screen{1280, 720};
    EXPECT_EQ(poller.zone.guiRect(), (Rect{1080, 520, 200, 200}));
    EXPECT_EQ(poller.zone.screenRect(), (Rect{1080, 0, 200, 200}));
}

// "press — true in a frame in which some touch lies inside the zone and is in
// its began or stationary phase (a finger that is moving inside the zone does
// not count)"
TEST_F(TouchZoneTest, ARestingFingerPressesEveryFrameAndAMovingOneDoesNot) {
    input.pressTouch(1, kInside);
    frames(3);                                  // began, stationary, stationary
    input.moveTouch(1, kInside + Vec2{5, 0});
    frames(1);                                  // moved
    input.moveTouch(1, kInside + Vec2{10, 0});
    frames(1);                                  // moved
    frames(2);                                  // resting again
    EXPECT_EQ(poller.pressed, (std::vector<bool>{true, true, true, false, false, true, true}));
}

// "release — true in a frame in which some touch inside the zone ends or is
// cancelled"
TEST_F(TouchZoneTest, ReleaseFiresOnceOnLiftAndNeverOnTouchDown) {
    input.pressTouch(1, kInside);
    frames(3);
    input.releaseTouch(1);
    frames(3);
    EXPECT_EQ(poller.released, (std::vector<bool>{false, false, false, true, false, false}));
    EXPECT_FALSE(poller.zone.held());
}

TEST_F(TouchZoneTest, ACancelledFingerAlsoReleases) {
    input.pressTouch(4, kInside);
    frames(2);
    input.cancelTouch(4);
    frames(2);
    EXPECT_EQ(poller.released, (std::vector<bool>{false, false, true, false}));
}

// Finger paths, frame by frame, and what the corner zone reports in each
// frame: P press, R release, S touch direction not zero, D drag not zero,
// "-" nothing. A zone counts whatever touch lies inside it, wherever the
// finger came down, and forgets a finger once it leaves.
enum class Op { Down, Move, Stay, Up, Cancel };
struct FingerStep {
    int finger;
    Op op;
    Vec2 at{};
};
struct PathFrame {
    std::vector<FingerStep> steps;
    const char* expect;
};
struct FingerPath {
    const char* what;
    std::vector<PathFrame> frames;
};

constexpr Vec2 kAimPad{100, 100};  // where a look finger comes down, outside the zone
constexpr Vec2 kInsideUp = kInside + Vec2{0, 30};

const FingerPath kFingerPaths[] = {
    {"a finger at rest inside presses every frame and releases on lift",
     {{{{1, Op::Down, kInside}}, "P"}, {{{1, Op::Stay}}, "P"}, {{{1, Op::Up}}, "R"}, {{}, "-"}}},
    {"a cancelled finger releases too",
     {{{{1, Op::Down, kInside}}, "P"}, {{{1, Op::Cancel}}, "R"}, {{}, "-"}}},
    {"a finger sliding in from the aim pad presses once it rests and releases inside",
     {{{{1, Op::Down, kAimPad}}, "-"},
      {{{1, Op::Move, kInside}}, "-"},
      {{{1, Op::Stay}}, "P"},
      {{{1, Op::Up}}, "R"}}},
    {"a finger moving inside steers but does not press",
     {{{{1, Op::Down, kInside}}, "P"}, {{{1, Op::Move, kInsideUp}}, "SD"}, {{{1, Op::Stay}}, "PSD"}}},
    {"a finger dragged off the zone stops steering and its lift outside is no release",
     {{{{1, Op::Down, kInside}}, "P"},
      {{{1, Op::Move, kInsideUp}}, "SD"},
      {{{1, Op::Move, kOutside}}, "-"},
      {{{1, Op::Stay}}, "-"},
      {{{1, Op::Up}}, "-"}}},
    {"a finger that slides out and back steers from where it came back in",
     {{{{1, Op::Down, kInside}}, "P"},
      {{{1, Op::Move, kOutside}}, "-"},
      {{{1, Op::Move, kInsideUp}}, "-"},
      {{{1, Op::Move, kInsideUp + Vec2{0, 20}}}, "SD"}}},
    {"a second finger lifted inside releases while the first still presses",
     {{{{1, Op::Down, kInside}}, "P"},
      {{{2, Op::Down, kInsideUp}}, "P"},
      {{{2, Op::Up}}, "PR"},
      {{{1, Op::Up}}, "R"}}},
    {"a finger resting outside is nothing to the zone",
     {{{{3, Op::Down, kOutside}}, "-"}, {{{3, Op::Stay}}, "-"}, {{{3, Op::Up}}, "-"}}},
};

std::string zoneState(bool pressed, bool released, Vec2 stick, Vec2 drag) {
    std::string s;
    if (pressed) s += 'P';
    if (released) s += 'R';
    if (stick != Vec2{}) s += 'S';
    if (drag != Vec2{}) s += 'D';
    return s.empty() ? "-" : s;
}

TEST(TouchZonePaths, EachFramesStateFollowsTheTouchesInsideTheZone) {
    for (const FingerPath& path : kFingerPaths) {
        testsupport::TestEngine engine{{.seed = 7, .screen = {kScreenW, kScreenH}}};
        auto& poller = *engine.createObject("Controls").addComponent<ZonePoller>();
        poller.zone = cornerZone();
        Input& input = engine.input();
        for (size_t frame = 0; frame < path.frames.size(); ++frame) {
            for (const FingerStep& step : path.frames[frame].steps) {
                switch (step.op) {
                    case Op::Down: input.pressTouch(step.finger, step.at); break;
                    case Op::Move: input.moveTouch(step.finger, step.at); break;
                    case Op::Stay: break;
                    case Op::Up: input.releaseTouch(step.finger); break;
                    case Op::Cancel: input.cancelTouch(step.finger); break;
                }
            }
            engine.step(kFrame);
            EXPECT_EQ(zoneState(poller.pressed.back(), poller.released.back(), poller.touchDirections.back(),
                                poller.drags.back()),
                      path.frames[frame].expect)
                << path.what << ", frame " << frame;
        }
    }
}

TEST_F(TouchZoneTest, AFingerThatSlidesInSteersFromWhereItEntered) {
    input.pressTouch(1, kOutside);
    frames(1);
    input.moveTouch(1, kInside);
    frames(1);
    input.moveTouch(1, kInside + Vec2{-8, 0});
    frames(1);
    EXPECT_EQ(poller.touchDirections.back(), (Vec2{-1, 0}));
    EXPECT_EQ(poller.drags.back(), (Vec2{-8, 0}));
    EXPECT_TRUE(poller.zone.held());
}

TEST_F(TouchZoneTest, TwoZonesEachSeeTheFingersInsideThem) {
    auto& aim = *object("Aim").addComponent<ZonePoller>();
    aim.zone.anchor = {0, 1};
    aim.zone.rect = {0, -300, 300, 300};  // screen x 0..300, y 0..300
    input.pressTouch(1, {100, 100});      // aim pad
    input.pressTouch(2, kInside);         // fire button
    frames(1);
    input.moveTouch(1, {150, 100});       // the aim finger drags right
    frames(1);
    input.moveTouch(1, {650, 150});       // and wanders onto the fire button
    frames(2);
    EXPECT_GT(aim.drags[1].x, 0.f) << "the aim finger steers the aim pad";
    EXPECT_EQ(aim.drags[2], Vec2{}) << "off the aim pad the view stops turning";
    EXPECT_EQ(aim.drags[3], Vec2{});
    EXPECT_EQ(poller.pressed, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(poller.touchDirections[1], Vec2{}) << "the fire finger has not moved";
}

TEST_F(TouchZoneTest, TheFingerFirstInTheZoneSteersItWhenAnotherSlidesIn) {
    input.pressTouch(2, kInside);
    frames(1);
    input.moveTouch(2, kInsideUp);  // the stick pushed up
    input.pressTouch(1, kOutside);
    frames(1);
    input.moveTouch(1, kInside + Vec2{-50, -50});  // a look finger wanders over the stick
    frames(2);
    EXPECT_EQ(poller.touchDirections.back(), (Vec2{0, 1})) << "the stick finger keeps steering";
}

// "touch direction (without drift) — the unit vector from the point where the
// finger touched down in the zone to where it is now, x to the right and y
// up; zero when no finger is in the zone"
TEST_F(TouchZoneTest, TouchDirectionPointsFromTheTouchDownPointToTheFinger) {
    struct Case {
        Vec2 offset;
        Vec2 direction;
    };
    const Case cases[] = {
        {{0, 30}, {0, 1}},     // stick pushed up: walk forward
        {{0, -30}, {0, -1}},   // pulled down
        {{40, 0}, {1, 0}},     // right
        {{-30, 30}, {-0.70710678f, 0.70710678f}},
        {{3, 4}, {0.6f, 0.8f}},  // a small push is still a unit vector
    };
    for (const Case& c : cases) {
        input.pressTouch(1, kInside);
        frames(1);
        EXPECT_EQ(poller.zone.touchDirection(), Vec2{}) << "not moved yet";
        input.moveTouch(1, kInside + c.offset);
        frames(3);  // stays put after moving: no drift
        Vec2 d = poller.zone.touchDirection();
        EXPECT_NEAR(d.x, c.direction.x, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(d.y, c.direction.y, 1e-5f) << c.offset.x << "," << c.offset.y;
        input.releaseTouch(1);
        frames(1);
        EXPECT_EQ(poller.zone.touchDirection(), Vec2{}) << "lifted";
        frames(1);
    }
}

// "drag direction (with drift) — the finger's displacement in pixels, x to
// the right and y downward, measured from a reference point that starts where
// the finger touched down and moves half-way to the finger every frame, so
// the value fades when the finger stops"
TEST_F(TouchZoneTest, DragDirectionFadesByHalfEachFrameOnceTheFingerStops) {
    input.pressTouch(1, kInside);
    frames(1);
    input.moveTouch(1, kInside + Vec2{16, 8});  // right and up on the screen
    frames(5);
    input.releaseTouch(1);
    frames(1);
    const std::vector<Vec2> expected{{0, 0}, {16, -8}, {8, -4}, {4, -2}, {2, -1}, {1, -0.5f}, {0, 0}};
    ASSERT_EQ(poller.drags.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(poller.drags[i].x, expected[i].x) << "frame " << i;
        EXPECT_FLOAT_EQ(poller.drags[i].y, expected[i].y) << "frame " << i;
    }
}

TEST_F(TouchZoneTest, ASteadyDragReadsAsASteadyValue) {
    input.pressTouch(1, kInside);
    frames(1);
    for (int i = 1; i <= 12; ++i) {
        input.moveTouch(1, kInside + Vec2{4.f * float(i), 0});
        frames(1);
    }
    // The reference trails the finger: with 4 px a frame it settles 4 px behind.
    EXPECT_NEAR(poller.drags.back().x, 4.f * 2.f, 0.01f);
    EXPECT_EQ(poller.drags.back().y, 0.f);
}

TEST_F(TouchZoneTest, QueriesWithinOneFrameAgreeAndTheDriftMovesOncePerFrame) {
    input.pressTouch(1, kInside);
    frames(1);
    input.moveTouch(1, kInside + Vec2{10, 0});
    frames(1);  // the poller read (10, 0) in this frame
    EXPECT_EQ(poller.zone.dragDirection(), (Vec2{10, 0}));
    EXPECT_EQ(poller.zone.dragDirection(), (Vec2{10, 0}));
    frames(1);
    EXPECT_EQ(poller.drags.back(), (Vec2{5, 0}));
}

TEST_F(TouchZoneTest, AZoneNotAskedForSomeFramesPicksUpItsFingerAgain) {
    input.pressTouch(1, kInside);
    frames(1);
    poller.setEnabled(false);  // a dialog is shown
    input.moveTouch(1, kInside + Vec2{0, 20});
    frames(3);
    poller.setEnabled(true);
    frames(1);
    EXPECT_TRUE(poller.pressed.back()) << "the finger rests in the zone";
    EXPECT_EQ(poller.touchDirections.back(), (Vec2{0, 1}));

    poller.setEnabled(false);
    input.releaseTouch(1);
    frames(2);  // lifted while nobody asked
    poller.setEnabled(true);
    input.pressTouch(1, kOutside);  // the same finger id comes down elsewhere
    frames(1);
    EXPECT_FALSE(poller.pressed.back());
    EXPECT_FALSE(poller.zone.held());
}

TEST(TouchZoneAlone, WithoutAnInputSystemAZoneIsQuiet) {
    Engine bare{EngineConfig{1, Screen{kScreenW, kScreenH}}};
    TouchZone zone = cornerZone();
    EXPECT_FALSE(zone.pressed());
    EXPECT_FALSE(zone.released());
    EXPECT_EQ(zone.touchDirection(), Vec2{});
    EXPECT_EQ(zone.dragDirection(), Vec2{});
}

TEST_F(TouchZoneTest, CopiesOfAnAuthoredZoneKeepItsPlacementAndTextures) {
    SceneObject& original = engine.createTemplate("Controls");
    auto* authored = original.addComponent<ZonePoller>();
    authored->zone = cornerZone();
    authored->zone.background = std::make_shared<Texture>(4, 4);
    authored->zone.knob = std::make_shared<Texture>(2, 2);
    authored->zone.knobSize = 0.25f;
    SceneObject* copy = engine.spawn(original);
    ASSERT_TRUE(copy);
    const TouchZone& z = copy->getComponent<ZonePoller>()->zone;
    EXPECT_EQ(z.rect, authored->zone.rect);
    EXPECT_EQ(z.anchor, authored->zone.anchor);
    EXPECT_EQ(z.background, authored->zone.background);
    EXPECT_EQ(z.knob, authored->zone.knob);
    EXPECT_EQ(z.knobSize, 0.25f);
}

// "draw — draws the zone's background over its rectangle and its knob, which
// eases towards the finger while pressed"
class ZoneDrawer : public Component {
public:
    TouchZone zone;
    void onGui() override { zone.draw(); }
};

struct TouchZoneDrawTest : KitScene {
    Gui& gui = engine.gui();
    ZoneDrawer& drawer = *object("Controls").addComponent<ZoneDrawer>();
    std::shared_ptr<Texture> background = std::make_shared<Texture>(8, 8);
    std::shared_ptr<Texture> knob = std::make_shared<Texture>(4, 4);
    TouchZoneDrawTest() {
        drawer.zone = cornerZone();
        drawer.zone.background = background;
        drawer.zone.knob = knob;
    }
    const GuiDrawCommand* drawnWith(const std::shared_ptr<Texture>& t) const {
        for (const auto& c : gui.drawList())
            if (c.texture == t) return &c;
        return nullptr;
    }
};

TEST_F(TouchZoneDrawTest, DrawsTheBackgroundOverTheZoneAndTheKnobInItsCentre) {
    frames(1);
    ASSERT_EQ(gui.drawList().size(), 2u);
    EXPECT_EQ(gui.drawList()[0].texture, background) << "background first, knob over it";
    EXPECT_EQ(gui.drawList()[0].rect, (Rect{600, 400, 200, 200}));
    const GuiDrawCommand* k = drawnWith(knob);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->rect, (Rect{660, 460, 80, 80})) << "0.4 of the zone, centred";
}

TEST_F(TouchZoneDrawTest, TheKnobEasesTowardsTheFingerAndBackWhenLifted) {
    frames(1);
    input.pressTouch(1, {790, 190});  // near the zone's top-right corner (GUI 790, 410)
    std::vector<float> distances;
    const Vec2 finger{790, 410};
    for (int i = 0; i < 30; ++i) {
        frames(1);
        distances.push_back(Vec2::distance(drawer.zone.knobCentre(), finger));
    }
    for (size_t i = 1; i < distances.size(); ++i) EXPECT_LT(distances[i], distances[i - 1]) << "frame " << i;
    EXPECT_LT(distances.back(), 0.1f);

    input.moveTouch(1, {795, 150});  // still inside, past the knob's edge
    frames(30);
    EXPECT_NEAR(drawer.zone.knobCentre().x, 795.f, 0.1f);
    EXPECT_NEAR(drawer.zone.knobCentre().y, 450.f, 0.1f);

    input.moveTouch(1, {300, 300});  // dragged off the zone: the knob goes home
    frames(40);
    EXPECT_NEAR(drawer.zone.knobCentre().x, 700.f, 0.1f);
    EXPECT_NEAR(drawer.zone.knobCentre().y, 500.f, 0.1f);
}

TEST_F(TouchZoneDrawTest, AZoneWithoutTexturesDrawsNothing) {
    drawer.zone.background = nullptr;
    drawer.zone.knob = nullptr;
    frames(1);
    EXPECT_TRUE(gui.drawList().empty());
}

}  // namespace
}  // namespace kit_test
