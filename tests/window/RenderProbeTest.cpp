// The GL back end drawing small scenes off-screen, checked by the colour of
// pixels at known places (no reference images). Skipped where no GL context
// can be made.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/Offscreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A camera 1 m up looking along +z over green ground, a red cube 10 m ahead.
class RenderProbe : public ::testing::Test {
protected:
    // Declared before the view on purpose: members are destroyed in reverse order, so the view
    // opened on this engine goes first.
    testsupport::TestEngine engine{{.seed = 7, .screen = {kWidth, kHeight}}};
    std::unique_ptr<OffscreenView> view;
    Camera* camera = nullptr;
    MeshRenderer* cube = nullptr;
    MeshRenderer* ground = nullptr;

    void SetUp() override {
        std::string error;
        // On failure open returns null and fills error. Skipping inside SetUp also keeps the test
        // body from running, so no test touches the camera or mesh pointers while they are still
        // null.
        view = OffscreenView::open(engine, error);
        if (!view) GTEST_SKIP() << "no GL context: " << error;
        camera = engine.createObject("View").addComponent<Camera>();
        // Eye height equals the cube's centre height, so the unrotated camera has the cube in the
        // exact middle of the frame, pixel (160, 120). Many probes below rely on that.
        camera->transform().setPosition({0, 1, -10});
        ground = mesh("Ground", "plane", {0, 0, 0}, {0.25f, 0.6f, 0.2f, 1});
        ground->transform().setLocalScale({40, 1, 40});
        cube = mesh("Target", "cube", {0, 1, 0}, Color::red());
    }

    MeshRenderer* mesh(const std::string& name, const std::string& shape, Vec3 at, Color color) {
        auto* r = engine.createObject(name).addComponent<MeshRenderer>();
        r->mesh = shape;
        r->color = color;
        r->transform().setPosition(at);
        return r;
    }

    // Steps the engine by one frame before capturing, so scene changes made just before the call
    // show in the returned picture. Each call also moves game time on by 1/60 s.
    Texture frame() {
        engine.step(1.f / 60);
        return view->capture();
    }
    // Colour at GUI position (x, y from the top-left).
    static Color at(const Texture& t, int x, int y) { return t.pixel(x, y); }
};

// Red need only pass 0.4, which leaves room for a cube in the shade, while the low limits on green
// and blue rule out sky, grass and white.
bool looksRed(Color c) { return c.r > 0.4f && c.g < 0.15f && c.b < 0.15f; }
bool looksGreen(Color c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
// Blue may fall up to 0.05 below green, so the paler sky near the horizon still counts.
bool looksSky(Color c) { return c.b > 0.5f && c.b >= c.r && c.b >= c.g - 0.05f; }

TEST_F(RenderProbe, SkyAtTheTopGroundAtTheBottomAndTheCubeInTheMiddle) {
    Texture t = frame();
    ASSERT_EQ(t.width(), kWidth);
    ASSERT_EQ(t.height(), kHeight);
    EXPECT_TRUE(looksSky(at(t, kWidth / 2, 5)));
    EXPECT_TRUE(looksSky(at(t, 5, 5)));
    EXPECT_TRUE(looksGreen(at(t, kWidth / 2, kHeight - 5)));
    EXPECT_TRUE(looksGreen(at(t, 5, kHeight - 5)));
    EXPECT_TRUE(looksRed(at(t, kWidth / 2, kHeight / 2)));
    // A probe 40 pixels to the side must miss the cube; otherwise a frame filled with red would
    // pass the check above.
    EXPECT_FALSE(looksRed(at(t, kWidth / 2 + 40, kHeight / 2)));
    // The sky lightens towards the horizon.
    EXPECT_GT(at(t, kWidth / 2, kHeight / 2 - 10).r, at(t, kWidth / 2, 2).r);
}

TEST_F(RenderProbe, ThingsToTheRightAppearOnTheRight) {
    cube->transform().setPosition({3, 1, 0});
    Texture t = frame();
    Vec3 screen = camera->worldToScreenPoint({3, 1, 0});
    EXPECT_GT(screen.x, kWidth / 2);
    // worldToScreenPoint counts y from the bottom and pixels count from the top, hence the flip: y
    // = 120 becomes row 239 - 120 = 119.
    EXPECT_TRUE(looksRed(at(t, static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y))));
    // The mirror column: a cube at x = 200 would show at 319 - 200 = 119 if the picture were
    // flipped left to right.
    EXPECT_FALSE(looksRed(at(t, kWidth - 1 - static_cast<int>(screen.x), kHeight / 2)));
}

TEST_F(RenderProbe, DeactivatedAndDestroyedObjectsDisappear) {
    cube->object().setActive(false);
    EXPECT_FALSE(looksRed(at(frame(), kWidth / 2, kHeight / 2)));
    cube->object().setActive(true);
    EXPECT_TRUE(looksRed(at(frame(), kWidth / 2, kHeight / 2)));
    engine.destroy(&cube->object());
    // Destruction gets one spare frame before the check, unlike deactivation, which must show in
    // the very next one. The cube pointer must not be used from here on.
    frame();
    EXPECT_FALSE(looksRed(at(frame(), kWidth / 2, kHeight / 2)));
}

TEST_F(RenderProbe, TheSunLightsFacesTurnedToItMoreThanTheShade) {
    auto* sun = engine.createObject("Sun").addComponent<Light>();
    sun->transform().setEulerAngles({0, 0, 0});  // shining along +z: onto the cube's face we see
    Texture lit = frame();
    sun->transform().setEulerAngles({0, 180, 0});  // from behind the cube
    Texture shaded = frame();
    EXPECT_GT(at(lit, kWidth / 2, kHeight / 2).r, at(shaded, kWidth / 2, kHeight / 2).r + 0.2f);
}

TEST_F(RenderProbe, TheGunCameraDrawsItsLayerOverTheZoomedView) {
    const int gunLayer = 8;
    // Clears bit 8 for the view camera, while the gun camera's mask below holds just that bit, so
    // the two cameras share no layer.
    camera->cullingMask = ~(1 << gunLayer);
    auto* gunCam = engine.createObject("GunCamera").addComponent<Camera>();
    gunCam->depth = 1;
    // Keeps the colours the view camera has drawn and clears depth alone, so nothing in the world
    // can hide the gun.
    gunCam->clearFlags = CameraClearFlags::Depth;
    gunCam->cullingMask = 1 << gunLayer;
    gunCam->transform().setPosition({0, 1, -10});
    MeshRenderer* gun = mesh("Gun", "cube", {0.4f, 0.7f, -9}, {0.1f, 0.1f, 0.9f, 1});
    gun->transform().setLocalScale({0.2f, 0.2f, 0.6f});
    gun->layer = gunLayer;

    // Worked out once, through the gun camera, and reused for all three frames. That holds because
    // the gun camera is not moved or zoomed in this test.
    Vec3 g = gunCam->worldToScreenPoint({0.4f, 0.7f, -8.8f});
    auto gunPixel = [&](const Texture& t) { return at(t, static_cast<int>(g.x), kHeight - 1 - static_cast<int>(g.y)); };
    auto isGun = [](Color c) { return c.b > c.r + 0.15f && c.b > c.g + 0.15f; };

    Texture normal = frame();
    EXPECT_TRUE(isGun(gunPixel(normal)));
    EXPECT_TRUE(looksRed(at(normal, kWidth / 2, kHeight / 2)));
    EXPECT_FALSE(looksRed(at(normal, kWidth / 2 + 30, kHeight / 2))) << "unzoomed the cube is small";

    camera->fieldOfView = 10;  // the scope zooms the view camera only
    Texture zoomed = frame();
    // The same probe missed the cube before. At 10 degrees the cube's half width, 0.5 m at 9.5 m,
    // spans about 3 of the 5 degrees from the centre to the edge, well past 30 pixels.
    EXPECT_TRUE(looksRed(at(zoomed, kWidth / 2 + 30, kHeight / 2)));
    EXPECT_TRUE(isGun(gunPixel(zoomed))) << "the gun keeps its place and size";

    gunCam->setEnabled(false);
    EXPECT_FALSE(isGun(gunPixel(frame()))) << "only the gun camera draws the gun's layer";
}

TEST_F(RenderProbe, FogTurnsFarThingsToTheFogColour) {
    auto* air = engine.createObject("Air").addComponent<RenderSettings>();
    air->fog = true;
    air->fogMode = FogMode::Linear;
    air->fogColor = {0.9f, 0.2f, 0.9f, 1};
    air->fogStartDistance = 2;
    // Linear fog is complete from the end distance on: half strength at 5 m, full at 8 m. The
    // cube's near face is 9.5 m away, so none of its red should remain.
    air->fogEndDistance = 8;
    Color far = at(frame(), kWidth / 2, kHeight / 2);  // the cube, 10 m away
    EXPECT_NEAR(far.r, 0.9f, 0.05f);
    EXPECT_NEAR(far.g, 0.2f, 0.05f);
    EXPECT_NEAR(far.b, 0.9f, 0.05f);
}

TEST_F(RenderProbe, APointLightBrightensWhatIsNearIt) {
    auto* air = engine.createObject("Night").addComponent<RenderSettings>();
    // With the sun at zero and black ambient light the lamp is the sole light, so a dark pixel
    // means out of its reach.
    air->sunIntensity = 0;
    air->ambientColor = Color::black();
    // The cube would block the far probe: the line from the eye to (0, 0, 10) is 0.525 m high at
    // the cube's near face, just above its lower edge at 0.5 m.
    cube->object().setActive(false);
    ground->color = Color::white();
    auto* lamp = engine.createObject("Lamp").addComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 4;
    lamp->intensity = 2;
    lamp->transform().setPosition({0, 1, -4});
    Vec3 under = camera->worldToScreenPoint({0, 0, -4});
    // About 14 m from the lamp, far beyond its range of 4, whereas the other point lies 1 m
    // straight below it.
    Vec3 far = camera->worldToScreenPoint({0, 0, 10});
    Texture t = frame();
    Color lit = at(t, static_cast<int>(under.x), kHeight - 1 - static_cast<int>(under.y));
    Color dark = at(t, static_cast<int>(far.x), kHeight - 1 - static_cast<int>(far.y));
    EXPECT_GT(lit.r, 0.5f);
    EXPECT_LT(dark.r, 0.05f);
}

TEST_F(RenderProbe, TheSkyIsPaintedOnceWhileItStaysTheSameAndAgainWhenTheSunMoves) {
    auto* sun = engine.createObject("Sun").addComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform().setEulerAngles({50, -30, 0});
    Color first = at(frame(), kWidth / 2, 10);
    // Four frames so far under an unchanged sun, yet the counter, which runs on through the whole
    // test, must stand at 1.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(view->backend().skyPaints(), 1);
    EXPECT_TRUE(looksSky(first));
    sun->transform().setEulerAngles({20, 90, 0});
    frame();
    EXPECT_EQ(view->backend().skyPaints(), 2) << "a new sun, a new sky";
    engine.prefs().setInt("Quality", 2);
    Color worked = at(frame(), kWidth / 2, 10);
    // The count stays at 2 because this frame did not use the painted sky; the colour check below
    // shows that a sky was drawn all the same.
    EXPECT_EQ(view->backend().skyPaints(), 2) << "high quality works the sky out for every pixel";
    EXPECT_TRUE(looksSky(worked));
}

TEST_F(RenderProbe, ParticlesGlowInFrontOfTheCamera) {
    cube->object().setActive(false);
    Color before = at(frame(), kWidth / 2, kHeight / 2 - 20);
    SceneObject& flash = engine.createObject("Flash");
    flash.transform().setPosition({0, 1.6f, -7});
    auto* fx = flash.addComponent<ParticleEffect>();
    fx->burst = 30;
    // Without speed the 30 particles stay stacked in one place, and a lifetime of 1 s outlasts the
    // single 1/60 s step before the capture. Equal start and end values make their age irrelevant.
    fx->speed = 0;
    fx->lifetime = 1;
    fx->startSize = fx->endSize = 1.5f;
    fx->startColor = fx->endColor = {1, 0.8f, 0.2f, 1};
    fx->additive = true;
    fx->Play();
    Color after = at(frame(), kWidth / 2, kHeight / 2 - 20);
    EXPECT_GT(after.r, before.r + 0.2f);
    // Painted opaquely, the particle colour would sum to 1 + 0.8 + 0.2 = 2.0. Passing 2.5 takes
    // overlapping particles adding up towards white.
    EXPECT_GT(after.r + after.g + after.b, 2.5f);
}

// ---- the GUI and UI over the view

class GuiPainter : public Component {
public:
    std::shared_ptr<Texture> red;
    bool withButton = false;
    bool withSlider = false;
    // Draws everything anew on each call. The results of the button and slider are dropped, so
    // input cannot change the picture: the slider is handed the value 1 every time.
    void onGui() override {
        GUI::DrawTexture(Rect{10, 10, 40, 30}, red);
        GUI::setColor({1, 1, 1, 1});
        GUI::Label(Rect{100, 10, 200, 40}, "HELLO HELLO");
        if (withButton) GUI::Button(Rect{20, 150, 80, 40}, "");
        if (withSlider) GUI::HorizontalSlider(Rect{150, 200, 100, 10}, 1.f, 0.f, 1.f);
    }
};

// One colour throughout, so stretching the 4x4 texture to the 40x30 rect cannot alter the pixel
// being probed.
std::shared_ptr<Texture> solid(Color c) {
    auto t = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->setPixel(x, y, c);
    return t;
}

TEST_F(RenderProbe, GuiTexturesAndTextAreDrawnOverTheView) {
    auto* painter = engine.createObject("Hud").addComponent<GuiPainter>();
    painter->red = solid(Color::red());
    painter->withButton = true;
    painter->withSlider = true;
    Texture t = frame();
    EXPECT_TRUE(looksRed(at(t, 30, 25)));
    // The texture's rect ends at x = 50, so this pixel, 10 further right, shows that it was not
    // drawn too wide.
    EXPECT_FALSE(looksRed(at(t, 60, 25)));
    // Text: bright glyph pixels on the sky inside the label's rect.
    int bright = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 100; x < 300; ++x) bright += at(t, x, y).r > 0.95f && at(t, x, y).g > 0.95f;
    EXPECT_GT(bright, 40);
    // The default button: a dark panel over the green ground.
    Color button = at(t, 60, 170);
    // The comparison pixel is bare ground in the same row, 50 pixels right of the button's edge at
    // x = 100.
    EXPECT_LT(button.g, at(t, 150, 170).g - 0.1f);
    // The default slider: a dark track, its light thumb at the right end (value 1).
    Color track = at(t, 170, 205), thumb = at(t, 245, 205);
    EXPECT_LT(track.g, at(t, 170, 220).g - 0.1f);
    EXPECT_GT(thumb.r, 0.6f);
    EXPECT_GT(thumb.b, 0.6f);
}

TEST_F(RenderProbe, TheFrameFollowsTheScreenSize) {
    // Resized after the view was opened, so the capture has to take the new size rather than the
    // one from SetUp.
    engine.screen() = {200, 300};
    Texture t = frame();
    ASSERT_EQ(t.width(), 200);
    ASSERT_EQ(t.height(), 300);
    EXPECT_TRUE(looksRed(at(t, 100, 150))) << "still in the middle of a tall screen";
    EXPECT_TRUE(looksSky(at(t, 100, 3)));
    EXPECT_TRUE(looksGreen(at(t, 100, 296)));
}

TEST_F(RenderProbe, ARadialFillShowsOnlyItsSector) {
    SceneObject& canvasObject = engine.createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    SceneObject& dial = engine.createObject("Dial", &canvasObject);
    auto* rt = dial.addComponent<RectTransform>();
    rt->sizeDelta = {100, 100};
    auto* image = dial.addComponent<UIImage>();
    image->color = {0, 0, 0, 1};
    image->fillMethod = ImageFillMethod::Radial360;
    image->fillOrigin = 2;  // from the top
    image->fillClockwise = true;
    // A quarter of 360 degrees: clockwise from the top, that is the sector from 12 to 3 o'clock.
    image->setFillAmount(0.25f);
    Texture t = frame();
    int cx = kWidth / 2, cy = kHeight / 2;
    auto black = [](Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; };
    // The dial spans 50 pixels each way from the centre, so an offset of 25 lands in the middle of
    // each quarter, well away from the sector's edges.
    EXPECT_TRUE(black(at(t, cx + 25, cy - 25))) << "top right quarter";
    EXPECT_FALSE(black(at(t, cx - 25, cy - 25))) << "top left";
    EXPECT_FALSE(black(at(t, cx + 25, cy + 25))) << "bottom right";
    EXPECT_FALSE(black(at(t, cx - 25, cy + 25))) << "bottom left";
}

}  // namespace
