// The settings page as the window draws it (off-screen), opened from the
// main menu, on every tab, at a desktop size and on a wide phone: the panel
// covers the menu, the chosen tab is gold, the controls are light with dark
// text and every row's name sits left of its control. Set
// SNIPERPOST_KEEP_SHOTS=1 to keep the frames next to the build.
#include "frontend/FrontEndSession.h"

#include <cstdlib>
#include <memory>

#include "frontend/settings/SettingsPage.h"
#include "platform/gui/Gui.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"

namespace frontend_test {
namespace {

bool near(Color c, Color want, float tolerance) {
    return std::fabs(c.r - want.r) <= tolerance && std::fabs(c.g - want.g) <= tolerance &&
           std::fabs(c.b - want.b) <= tolerance;
}

const Color kPanel{0.08f, 0.1f, 0.09f, 1};
const Color kControl{0.82f, 0.86f, 0.78f, 1};
const Color kChosenTab{0.95f, 0.82f, 0.42f, 1};
const Color kMenuButtonGreen{0.28f, 0.34f, 0.2f, 1};

class SettingsScreenshot : public FrontEndSession, public ::testing::WithParamInterface<Screen> {
protected:
    std::unique_ptr<OffscreenView> view_;
    std::vector<std::pair<std::string, Texture>> shots_;

    void TearDown() override {
        const bool keep = HasFailure() || std::getenv("SNIPERPOST_KEEP_SHOTS");
        for (const auto& [name, t] : shots_) {
            if (!keep) break;
            std::string error;
            writePng(t, std::string(SNIPER_BINARY_DIR) + "/settings_" + name + "_" + std::to_string(GetParam().width) + ".png",
                     error);
        }
        view_.reset();
        FrontEndSession::TearDown();
    }
    const Texture& shot(const std::string& name) {
        frames(1);
        shots_.emplace_back(name, view_->capture());
        return shots_.back().second;
    }
    const GuiDrawCommand* drawn(const std::string& text) {
        for (const GuiDrawCommand& c : engine().system<Gui>().drawList())
            if (c.text == text) return &c;
        return nullptr;
    }
    void press(const std::string& text) {
        const GuiDrawCommand* c = drawn(text);
        ASSERT_NE(c, nullptr) << text;
        tapAt({c->rect.center().x, static_cast<float>(engine().screen().height) - c->rect.center().y});
        frames(1);
    }
    // A pixel inside a drawn control, at fractions of its rect (GUI orientation).
    static Color inside(const Texture& t, const Rect& r, float fx, float fy) {
        return t.pixel(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    }
};

TEST_P(SettingsScreenshot, EveryTabReadsAsAPanelOfLightControlsOverTheMenu) {
    boot("Menu", GetParam());
    if (HasFatalFailure()) return;
    std::string error;
    view_ = OffscreenView::open(engine(), error);
    if (!view_) GTEST_SKIP() << "no GL context: " << error;
    frames(2);
    tap("MenuCanvas/PanelMenu/Setting");
    frames(1);
    auto* page = engine().findObjectOfType<game::SettingsPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->shown());

    const float h = static_cast<float>(GetParam().height);
    for (const char* tab : {"Look", "Touch", "Sound", "Display", "Keys"}) {
        SCOPED_TRACE(tab);
        press(tab);
        const Texture& t = shot(tab);
        const GuiDrawCommand* tabButton = drawn(tab);
        ASSERT_NE(tabButton, nullptr);
        EXPECT_TRUE(near(inside(t, tabButton->rect, 0.1f, 0.5f), kChosenTab, 0.06f)) << "the open tab is marked";
        const GuiDrawCommand* back = drawn("Back");
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(near(inside(t, back->rect, 0.08f, 0.5f), kControl, 0.06f));
        // Dark panel between the tabs and the rows, over the menu's buttons.
        EXPECT_TRUE(near(t.pixel(static_cast<int>(tabButton->rect.x + 2), static_cast<int>(tabButton->rect.yMax() + h * 0.012f)),
                         kPanel, 0.06f));
        // Big enough to read on a phone: a tenth of an inch at least.
        EXPECT_GE(back->rect.height, h * 0.06f);
    }
    // A row: its name on the left, its control to the right on the same line.
    const GuiDrawCommand* name = drawn("Reload");
    const GuiDrawCommand* key = drawn("R");
    ASSERT_TRUE(name && key);
    EXPECT_LT(name->rect.x, key->rect.x);
    EXPECT_FLOAT_EQ(name->rect.center().y, key->rect.center().y);

    // Waiting for a key: the action is gold, the other keys step back.
    press("R");
    const Texture& waiting = shot("keys_waiting");
    const GuiDrawCommand* chosen = drawn("Press a key");
    const GuiDrawCommand* other = drawn("G");
    ASSERT_TRUE(chosen && other);
    EXPECT_TRUE(near(inside(waiting, chosen->rect, 0.08f, 0.5f), kChosenTab, 0.06f));
    EXPECT_FALSE(near(inside(waiting, other->rect, 0.08f, 0.5f), kControl, 0.1f)) << "the others look idle";
    press("Press a key");

    press("Back");
    frames(1);
    const Texture& menu = shot("back_to_menu");
    EXPECT_FALSE(page->shown());
    EXPECT_EQ(drawn("Back"), nullptr);
    const Rect play = RectTransform::screenRectOf(object("MenuCanvas/PanelMenu/Play"));
    EXPECT_TRUE(near(menu.pixel(static_cast<int>(play.x + play.width * 0.2f), static_cast<int>(h - play.yMax() + play.height * 0.75f)),
                     kMenuButtonGreen, 0.05f))
        << "the menu is back";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsScreenshot, ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}),
                         [](const auto& p) { return std::to_string(p.param.width) + "x" + std::to_string(p.param.height); });

}  // namespace
}  // namespace frontend_test
