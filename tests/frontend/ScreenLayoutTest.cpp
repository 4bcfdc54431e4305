// Every front-end screen at a desktop size, on a wide phone and on a 4:3
// tablet: texts fit their boxes, controls are large enough for a thumb, lie
// on the screen and do not overlap.
#include "frontend/FrontEndSession.h"

#include <algorithm>
#include <functional>

#include "platform/ui/UISelectable.h"
#include "platform/ui/UiSystem.h"

namespace frontend_test {
namespace {

// Measures the front-end screens as they are drawn, once for each screen size in the list at the
// end. A case names a scene and the taps that lead to the state wanted; the fixture boots it anew,
// performs the taps in order and then checks the result. Scene screens are measured from the UI
// draw list and the active controls, the settings page from the immediate GUI's draw list. The
// thumb size scales with the screen height, so both kinds of screen are held to the same share of
// it.
struct ScreenCase {
    const char* name;
    const char* scene;
    std::vector<std::string> taps;  // to reach the state shown
};

// 9 mm at 400 dpi, on a 1080-pixel-high phone; the same share of the
// height on smaller screens.
constexpr float kThumbPixelsAt1080 = 140.f;
// A 4:3 screen is a tablet's: 9 mm of a screen about 148 mm high.
constexpr float kThumbShareOfTabletHeight = 9.f / 148.f;

float thumbPixels(const Screen& s) {
    const float height = static_cast<float>(s.height);
    const bool tablet = static_cast<float>(s.width) < 1.5f * height;
    return tablet ? kThumbShareOfTabletHeight * height : kThumbPixelsAt1080 * height / 1080.f;
}

// The comparisons are strict, so controls that only share an edge do not overlap: one spanning 0
// to 100 and another starting at 100 pass.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class ScreenLayout : public FrontEndSession, public ::testing::WithParamInterface<Screen> {
protected:
    void show(const ScreenCase& c) {
        auto store = PrefStore::inMemory();
        store->setInt("CoinsTotal", 123456);  // the widest balance a player is likely to hold
        boot(c.scene, GetParam(), std::move(store));
        frames(2);
        for (const std::string& t : c.taps) tap(t);
        frames(1);
    }
    void check(const ScreenCase& c) {
        const Screen s = engine().screen();
        const float thumb = thumbPixels(s);
        const Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        for (const UiDrawCommand& d : engine().system<UiSystem>().drawList()) {
            if (d.kind != UiDrawCommand::Kind::Text || d.text.empty()) continue;
            const Rect& b = d.layout.bounds;
            EXPECT_TRUE(b.x >= d.rect.x - 1 && b.xMax() <= d.rect.xMax() + 1 && b.y >= d.rect.y - 1 &&
                        b.yMax() <= d.rect.yMax() + 1)
                << c.name << ": \"" << d.text << "\" overflows " << d.objectName;
            EXPECT_TRUE(b.x >= -1 && b.xMax() <= screen.xMax() + 1 && b.y >= -1 && b.yMax() <= screen.yMax() + 1)
                << c.name << ": \"" << d.text << "\" leaves the screen";
        }
        std::vector<std::pair<std::string, Rect>> controls;
        for (SceneObject* o : engine().sceneObjects()) {
            auto* control = o->getComponent<UISelectable>();
            if (!control || !control->isActiveAndEnabled()) continue;
            const Rect r = RectTransform::screenRectOf(*o);
            EXPECT_GE(r.height + 0.5f, thumb) << c.name << ": " << o->name() << " is too small for a thumb";
            EXPECT_GE(r.width + 0.5f, thumb) << c.name << ": " << o->name();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.xMax() && r.yMax() <= screen.yMax())
                << c.name << ": " << o->name() << " leaves the screen";
            for (const auto& [other, rect] : controls)
                EXPECT_FALSE(overlap(r, rect)) << c.name << ": " << o->name() << " overlaps " << other;
            controls.emplace_back(o->name(), r);
        }
        EXPECT_FALSE(controls.empty()) << c.name;
    }
};

TEST_P(ScreenLayout, EveryScreenFitsAndCanBeTouched) {
    const std::vector<ScreenCase> cases = {
        {"menu", "Menu", {}},
        {"policy", "Menu", {"MenuCanvas/PanelMenu/Policy"}},
        {"mission selection", "SelectScene", {}},
        {"rifle packs", "SelectGunNew", {}},
        {"launchers", "SelectGunNew", {"ShopCanvas/Lancher"}},
        {"coins", "SelectGunNew", {"ShopCanvas/Coins"}},
    };
    for (const ScreenCase& c : cases) {
        show(c);
        check(c);
    }
}

// The settings page is drawn by the immediate GUI: the same rules for its
// controls, on every tab a finger uses (the keyboard's keys are for a mouse).
TEST_P(ScreenLayout, TheSettingsPageFitsAndCanBeTouchedOnEveryTab) {
    show({"settings", "Menu", {"MenuCanvas/PanelMenu/Setting"}});
    const Screen s = engine().screen();
    const float thumb = thumbPixels(s);
    for (const char* tab : {"Look", "Touch", "Sound", "Display", "Keys"}) {
        SCOPED_TRACE(tab);
        pressGui(tab);
        frames(1);
        std::vector<const GuiDrawCommand*> controls;
        // The page draws in front of all else; what lies under it is covered.
        int front = 0;
        for (const GuiDrawCommand& c : engine().system<Gui>().drawList()) front = std::min(front, c.depth);
        for (const GuiDrawCommand& c : engine().system<Gui>().drawList()) {
            if (c.depth != front) continue;
            if (c.kind != GuiDrawKind::Button && c.kind != GuiDrawKind::Label && c.kind != GuiDrawKind::Box) continue;
            const Rect& r = c.rect;
            if (r.width >= static_cast<float>(s.width) - 1) continue;  // the page's backdrop
            if (!c.text.empty()) {
                EXPECT_TRUE(c.textLayout.bounds.x >= r.x - 1 && c.textLayout.bounds.xMax() <= r.xMax() + 1)
                    << "\"" << c.text << "\" overflows";
            }
            if (c.kind != GuiDrawKind::Button) continue;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= static_cast<float>(s.width) && r.yMax() <= static_cast<float>(s.height))
                << c.text << " leaves the screen";
            const bool keyboardKey = std::string(tab) == "Keys" && c.text != "Back" && c.text != "Reset keys" &&
                                     c.text != tab && c.rect.y > drawnGui("Keys")->rect.yMax();
            if (!keyboardKey) {
                EXPECT_GE(r.height + 0.5f, thumb) << c.text << " is too small for a thumb";
                EXPECT_GE(r.width + 0.5f, thumb) << c.text;
            }
            for (const GuiDrawCommand* other : controls)
                EXPECT_FALSE(overlap(r, other->rect)) << c.text << " overlaps " << other->text;
            controls.push_back(&c);
        }
        EXPECT_GE(controls.size(), 7u);
    }
}

TEST_P(ScreenLayout, TheLogoScreenTextFits) {
    boot("Logo", GetParam());
    frames(1);
    for (const UiDrawCommand& d : engine().system<UiSystem>().drawList()) {
        if (d.kind != UiDrawCommand::Kind::Text) continue;
        // Only the width is held to the box here, with the same pixel of slack.
        EXPECT_LE(d.layout.bounds.width, d.rect.width + 1) << d.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout, ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}, Screen{1024, 768}),
                         [](const auto& p) { return std::to_string(p.param.width) + "x" + std::to_string(p.param.height); });

}  // namespace
}  // namespace frontend_test
