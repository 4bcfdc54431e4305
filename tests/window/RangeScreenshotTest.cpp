// The range as the window draws it (off-screen, at 1280x720): the sky above,
// the valley below, a rifleman where he stands, the rifle's crosshair in the
// middle, and the scope overlay once the player zooms in through the touch
// controls. Checked by pixel colours at known places, not against pictures;
// the frames are saved next to the build when a check fails.
#include "DrawnRangeSession.h"

#include "missions/screens/PauseOverlay.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/physics/Terrain.h"
#include "platform/render/MeshRenderer.h"

namespace range_test {
namespace {

class RangeScreenshot : public DrawnRangeSession {
protected:
    RangeScreenshot() : DrawnRangeSession("range_") {}

    // The GUI pixel (origin top-left) under a world point, through the view.
    Vec2 pixelOf(Vec3 world) {
        Vec3 s = view().worldToScreenPoint(world);
        return {s.x, static_cast<float>(kScreenH) - 1.f - s.y};
    }
    static Color at(const Texture& t, Vec2 p) { return t.pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // The world box around every mesh drawn for an object and its children.
    static Box3 drawnBounds(SceneObject& root) {
        Box3 box;
        for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
            Box3 b = r->worldBounds();
            if (!b.empty) box.add(b.min), box.add(b.max);
        }
        return box;
    }
};

bool isSky(Color c) { return c.b > c.r + 0.1f && c.b > 0.5f; }
bool isGrass(Color c) { return c.g > c.b + 0.05f && c.g > c.r; }
bool isCrosshairGreen(Color c) { return c.g > 0.7f && c.r < 0.5f && c.b < 0.5f; }
bool isBlack(Color c) { return c.r + c.g + c.b < 0.1f; }
float difference(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

TEST_F(RangeScreenshot, SkyValleyARiflemanAndTheCrosshairAreWhereTheyBelong) {
    Texture t = shot("view");
    EXPECT_TRUE(isSky(t.pixel(kScreenW / 2, 8))) << "sky at the top";
    // The valley floor 40 m ahead and 25 m to the left of the player's eye.
    Vec3 ground = eye() + Vec3{-25, 0, 40};
    ground.y = Terrain::active(engine)->sampleHeight(ground);
    Vec2 g = pixelOf(ground);
    ASSERT_GT(g.y, kScreenH / 2.f) << "below the horizon";
    EXPECT_TRUE(isGrass(at(t, g))) << "grass at " << g.x << "," << g.y;

    // The crosshair: its red dot in the middle, green strokes above it.
    EXPECT_GT(t.pixel(kScreenW / 2, kScreenH / 2).r, 0.7f);
    EXPECT_TRUE(isCrosshairGreen(t.pixel(kScreenW / 2, kScreenH / 2 - 15)));

    // A rifleman: what is drawn inside his projected box changes when his
    // meshes are hidden, and nothing outside it does. Time stands still so
    // that only his meshes differ between the two frames.
    engine.time().setTimeScale(0);
    SceneObject& rifleman = object("Rifleman1");
    Texture with = shot("rifleman");
    for (MeshRenderer* r : rifleman.getComponentsInChildren<MeshRenderer>()) r->setEnabled(false);
    Texture without = shot("no_rifleman");
    Box3 box = drawnBounds(rifleman);
    ASSERT_FALSE(box.empty);
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        Vec2 p = pixelOf({i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x) {
            if (difference(with.pixel(x, y), without.pixel(x, y)) < 0.08f) continue;
            bool in = x >= lo.x - 2 && x <= hi.x + 2 && y >= lo.y - 2 && y <= hi.y + 2;
            (in ? inside : outside)++;
        }
    EXPECT_GE(inside, 4) << "the rifleman covers pixels in " << lo.x << "," << lo.y << " .. " << hi.x << "," << hi.y;
    EXPECT_EQ(outside, 0);
}

TEST_F(RangeScreenshot, ZoomingInThroughTheTouchControlsShowsTheScope) {
    releaseInZoomZone();
    ASSERT_TRUE(runUntil([&] { return gun().Zooming; }, 1.0)) << "the zoom press did not bring the scope up";
    frames(10);
    Texture t = shot("scope");
    // The scope image covers the screen: black beyond its glass, the view
    // through the glass, and no hip crosshair any more.
    for (Vec2 corner : {Vec2{3, 3}, Vec2{kScreenW - 4.f, 3}, Vec2{3, kScreenH - 4.f}, Vec2{kScreenW - 4.f, kScreenH - 4.f}})
        EXPECT_TRUE(isBlack(at(t, corner))) << corner.x << "," << corner.y;
    EXPECT_FALSE(isBlack(t.pixel(kScreenW / 2 - 250, kScreenH / 2 - 120))) << "the view through the glass";
    EXPECT_FALSE(isCrosshairGreen(t.pixel(kScreenW / 2, kScreenH / 2 - 15)));
    EXPECT_LT(view().fieldOfView, gun().fovTemp) << "the view camera zoomed";
}

// Escape's pause on the range: the view dims under a dark panel with four
// light buttons in the middle, and the touch controls leave the screen.
TEST_F(RangeScreenshot, ThePauseOverlayDimsTheRangeUnderFourLightButtons) {
    auto* overlay = engine.findObjectOfType<game::PauseOverlay>();
    ASSERT_NE(overlay, nullptr);
    const Vec2 sky{200, 190};  // clear of the panel, the buttons and the score
    const Texture before = shot("before_pause");
    overlay->PauseGame();
    const Texture paused = shot("paused");
    const Color a = at(before, sky), b = at(paused, sky);
    EXPECT_LT(b.r + b.g + b.b, 0.7f * (a.r + a.g + a.b)) << "the range dims under the pause";
    EXPECT_TRUE(isSky(a));

    std::vector<std::string> buttons;
    for (const GuiDrawCommand& c : engine.system<Gui>().drawList()) {
        if (c.kind != GuiDrawKind::Button) continue;
        buttons.push_back(c.text);
        // The button's face beside its word, light against the dark panel.
        const Color face = paused.pixel(static_cast<int>(c.rect.x + 6), static_cast<int>(c.rect.y + c.rect.height / 2));
        EXPECT_GT(face.r + face.g + face.b, 2.f) << c.text;
        EXPECT_NEAR(c.rect.center().x, kScreenW / 2.f, 2.f) << c.text << " stands in the middle";
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Resume", "Restart", "Settings", "Quit"}));
    EXPECT_FALSE(engine.system<Input>().touchControlsShown()) << "the touch controls stand aside";
    overlay->ResumeGame();
    frames(2);
    EXPECT_TRUE(engine.system<Input>().touchControlsShown());
}

}  // namespace
}  // namespace range_test
