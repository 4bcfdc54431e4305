// The front-end screens as the window draws them (off-screen), at a desktop
// size and on a wide phone, checked by pixel colours where the buttons are
// laid out. Set SNIPERPOST_KEEP_SHOTS=1 to keep every frame next to the
// build; the frames of a failed check are kept anyway.
#include "frontend/FrontEndSession.h"

#include <cstdlib>
#include <memory>

#include "frontend/settings/SettingsPage.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"

namespace frontend_test {
namespace {

bool near(Color c, Color want, float tolerance) {
    return std::fabs(c.r - want.r) <= tolerance && std::fabs(c.g - want.g) <= tolerance &&
           std::fabs(c.b - want.b) <= tolerance;
}

// The plain faces of the textures the buttons are drawn with.
const Color kButtonGreen{0.28f, 0.34f, 0.2f, 1};
const Color kButtonRed{0.55f, 0.1f, 0.07f, 1};
const Color kLevelGreen{0.3f, 0.4f, 0.2f, 1};
const Color kLockedGrey{0.2f, 0.2f, 0.19f, 1};
const Color kShareBlue{0.23f, 0.35f, 0.6f, 1};
const Color kLogoSand{0.85f, 0.8f, 0.55f, 1};
const Color kPageDark{0.07f, 0.085f, 0.055f, 1};

class FrontEndScreenshot : public FrontEndSession, public ::testing::WithParamInterface<Screen> {
protected:
    std::unique_ptr<OffscreenView> view_;
    std::vector<std::pair<std::string, Texture>> shots_;

    void open(const std::string& sceneName) {
        boot(sceneName, GetParam());
        if (HasFatalFailure()) return;
        std::string error;
        view_ = OffscreenView::open(engine(), error);
        if (!view_) GTEST_SKIP() << "no GL context: " << error;
        frames(2);
    }
    void TearDown() override {
        const bool keep = HasFailure() || std::getenv("SNIPERPOST_KEEP_SHOTS");
        for (const auto& [name, t] : shots_) {
            if (!keep) break;
            std::string error;
            writePng(t, std::string(SNIPER_BINARY_DIR) + "/frontend_" + name + "_" +
                            std::to_string(GetParam().width) + ".png", error);
        }
        view_.reset();
        FrontEndSession::TearDown();
    }
    const Texture& shot(const std::string& name) {
        frames(1);
        shots_.emplace_back(name, view_->capture());
        return shots_.back().second;
    }
    // The pixel at fractions (fx, fy) of a control's rect, from its top left.
    Color inside(const Texture& t, std::string_view path, float fx, float fy) {
        const Rect r = RectTransform::screenRectOf(object(path));
        const float guiTop = static_cast<float>(engine().screen().height) - r.yMax();
        return at(t, r.x + r.width * fx, guiTop + r.height * fy);
    }
    // The face of a button: below its highlight, clear of its label.
    Color face(const Texture& t, std::string_view path) { return inside(t, path, 0.2f, 0.75f); }
    // The pixel at fractions of the screen (GUI orientation).
    Color atFraction(const Texture& t, float fx, float fy) {
        return at(t, fx * static_cast<float>(t.width()), fy * static_cast<float>(t.height()));
    }
    static Color at(const Texture& t, float x, float y) { return t.pixel(static_cast<int>(x), static_cast<int>(y)); }
};

TEST_P(FrontEndScreenshot, TheMenuItsPanelsAndTheOtherAppsPage) {
    open("Menu");
    if (IsSkipped()) return;
    const Texture& menu = shot("menu");
    for (const char* b : {"Play", "Weapon", "Setting", "Rate", "More", "Policy"})
        EXPECT_TRUE(near(face(menu, std::string("MenuCanvas/PanelMenu/") + b), kButtonGreen, 0.05f)) << b;
    EXPECT_TRUE(near(face(menu, "MenuCanvas/PanelMenu/Quite"), kButtonRed, 0.05f));
    EXPECT_TRUE(near(atFraction(menu, 0.035f, 0.175f), kShareBlue, 0.05f)) << "the share button";

    // The settings page has its own screenshot test; here it only comes and goes.
    tap("MenuCanvas/PanelMenu/Setting");
    const Texture& settings = shot("settings");
    EXPECT_FALSE(near(face(settings, "MenuCanvas/PanelMenu/Play"), kButtonGreen, 0.05f)) << "the page covers the menu";
    object("MenuCanvas/PanelSettings").getComponent<game::SettingsPage>()->Back();
    frames(1);

    tap("MenuCanvas/PanelMenu/Policy");
    const Texture& policy = shot("policy");
    EXPECT_TRUE(near(face(policy, "MenuCanvas/PanelPolicy/Panel/ReadPolicy"), kButtonGreen, 0.05f));
    tap("MenuCanvas/PanelPolicy/Panel/OK");

    tapFraction(0.8f, 0.01f, 0.15f, 0.1f);
    const Texture& page = shot("other_apps");
    // The page covers the menu: dark between its tiles, even over a button.
    EXPECT_TRUE(near(atFraction(page, 0.52f, 0.735f), kPageDark, 0.06f));
    EXPECT_FALSE(near(face(page, "MenuCanvas/PanelMenu/Setting"), kButtonGreen, 0.05f));
}

TEST_P(FrontEndScreenshot, MissionSelectionShowsTheOpenLevelAndTheLocks) {
    open("SelectScene");
    if (IsSkipped()) return;
    const Texture& t = shot("missions");
    EXPECT_TRUE(near(face(t, "SelectCanvas/Mission1Level1"), kLevelGreen, 0.05f));
    for (const char* lock : {"Mission1Level2Lock", "Mission3Level3Lock", "Mission5Level5Lock"})
        EXPECT_TRUE(near(face(t, std::string("SelectCanvas/") + lock), kLockedGrey, 0.05f)) << lock;
    EXPECT_TRUE(near(face(t, "SelectCanvas/Back"), kButtonGreen, 0.05f));
}

TEST_P(FrontEndScreenshot, TheWeaponScreenShowsSelectAndUnlockControls) {
    open("SelectGunNew");
    if (IsSkipped()) return;
    const Texture& rifles = shot("rifles");
    EXPECT_TRUE(near(face(rifles, "ShopCanvas/PanelGun/Pack1/GunPack1Ulocke/Select"), kButtonGreen, 0.05f));
    for (int p = 2; p <= 4; ++p) {
        const std::string unlock = "ShopCanvas/PanelGun/Pack" + std::to_string(p) + "/GunPack" + std::to_string(p) + "Locked/Unlock";
        EXPECT_TRUE(near(face(rifles, unlock), kButtonRed, 0.05f)) << unlock;
    }
    for (const char* tab : {"Gun", "Lancher", "Coins", "Back"})
        EXPECT_TRUE(near(face(rifles, std::string("ShopCanvas/") + tab), kButtonGreen, 0.05f)) << tab;
    tap("ShopCanvas/Lancher");
    const Texture& launchers = shot("launchers");
    EXPECT_TRUE(near(face(launchers, "ShopCanvas/PanelLancher/Lancher2/Lancher2Locked/Unlock"), kButtonRed, 0.05f));
    tap("ShopCanvas/Coins");
    shot("coins");
}

TEST_P(FrontEndScreenshot, TheLogoSitsInTheLowerLeft) {
    open("Logo");
    if (IsSkipped()) return;
    const Texture& t = shot("logo");
    // The left arm of the logo's cross-hair, a third of the way into it.
    EXPECT_TRUE(near(atFraction(t, 0.02f + 0.32f * 0.35f, 0.55f + 0.5f * 0.25f), kLogoSand, 0.1f));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrontEndScreenshot, ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}),
                         [](const auto& p) { return std::to_string(p.param.width) + "x" + std::to_string(p.param.height); });

}  // namespace
}  // namespace frontend_test
