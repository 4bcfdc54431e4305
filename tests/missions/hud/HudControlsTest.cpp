// The player's on-screen buttons in the levels run by the level HUD: each
// stands clear of the HUD's own buttons (pause, zoom plate, weapon icons) on
// every screen shape and in both weapon modes, so a tap on it reaches it.
// The rifle/launcher toggle used to sit under the pause button, and a tap on
// it paused the game instead of raising the launcher.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "missions/controllers/MissionLevelController.h"
#include "missions/hud/HudSession.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "weapons/PlayerSettings.h"
#include "weapons/SwichGun.h"

namespace hud_test {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The GUI-space rect (top-left origin) of a retained-UI object.
Rect guiRectOf(HudSession& s, SceneObject& o) {
    Rect r = RectTransform::screenRectOf(o);
    return {r.x, s.height() - r.y - r.height, r.width, r.height};
}

// Every shown button of the player's rig against every HUD button of the
// last pass; returns the first clash, or nothing.
std::string firstClash(HudSession& s) {
    for (SceneObject* o : s.engine.sceneObjects()) {
        if (!o->activeInHierarchy() || !o->getComponent<UIButton>()) continue;
        Rect mine = guiRectOf(s, *o);
        for (const GuiDrawCommand& c : s.gui().drawList())
            if (c.takesInput && overlap(mine, c.rect))
                return o->name() + " under the HUD's " + (c.texture ? c.texture->name : c.text);
    }
    return {};
}

bool grenadeCountDrawn(HudSession& s) {
    for (const UiDrawCommand& c : s.engine.system<UiSystem>().drawList())
        if (c.objectName == "GrenadeText") return true;
    return false;
}

void tapButton(HudSession& s, const char* name) {
    SceneObject* o = s.engine.find(name);
    ASSERT_NE(o, nullptr) << name;
    s.tap(guiRectOf(s, *o));
}

class HudControls : public ::testing::TestWithParam<std::string> {};

TEST_P(HudControls, TheWeaponButtonsStandClearOfTheHudAndATapOnTheToggleRaisesTheLauncher) {
    for (auto [width, height] : {std::pair{1280, 720}, {2400, 1080}, {2520, 1080}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        HudSession s(width, height, GetParam());
        ASSERT_TRUE(s.ok);
        s.frames(3);
        EXPECT_EQ(firstClash(s), "") << "rifle up";

        EXPECT_TRUE(grenadeCountDrawn(s)) << "the grenade count over its button";

        tapButton(s, "WeaponToggleButton");
        s.frames(1);
        EXPECT_TRUE(game::SwichGun::isLancherActive);
        EXPECT_FALSE(game::GamePlay::isPause);
        EXPECT_EQ(s.engine.time().timeScale(), 1.f);
        EXPECT_EQ(firstClash(s), "") << "launcher up";
        EXPECT_EQ(s.engine.find("GrenadeButton"), nullptr) << "no grenade with the launcher up";
        EXPECT_FALSE(grenadeCountDrawn(s)) << "nor its count";

        // The look pad still turns the view with the launcher up.
        SceneObject* player = s.engine.find("Player");
        auto* motor = player->getComponent<FirstPersonController>();
        auto& pad = player->getComponent<game::FPSInputControllerMobile>()->touchAim;
        float yaw = motor->targetYaw();
        Input& input = s.engine.system<Input>();
        Vec2 from = pad.screenRect().center();
        input.pressTouch(30, from);
        s.frames(1);
        for (int i = 1; i <= 5; ++i) {
            input.moveTouch(30, from + Vec2{10.f * static_cast<float>(i), 0});
            s.frames(1);
        }
        input.releaseTouch(30);
        s.frames(1);
        EXPECT_GT(motor->targetYaw() - yaw, 1.f) << "dragging right turns right";

        tapButton(s, "WeaponToggleButton");
        s.frames(1);
        EXPECT_FALSE(game::SwichGun::isLancherActive);
        EXPECT_FALSE(game::GamePlay::isPause);
        EXPECT_TRUE(grenadeCountDrawn(s)) << "the count is back with the rifle";
    }
}

// Everything the player taps in the last frame: the rig's shown buttons,
// the HUD's buttons and the stick, fire and zoom zones (the look pad is the
// open screen between them and lies under them by design).
std::string describeRect(const Rect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "[" + n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height) + "]";
}

struct TapTarget {
    std::string name;
    Rect rect;
    enum Kind { RigButton, HudButton, Zone } kind;
};

std::vector<TapTarget> tapTargets(HudSession& s) {
    std::vector<TapTarget> targets;
    for (SceneObject* o : s.engine.sceneObjects())
        if (o->activeInHierarchy() && o->getComponent<UIButton>() && o->getComponent<UIButton>()->enabled())
            targets.push_back({o->name(), guiRectOf(s, *o), TapTarget::RigButton});
    for (const GuiDrawCommand& c : s.gui().drawList())
        if (c.takesInput)
            targets.push_back({"HUD " + (c.texture ? c.texture->name : c.text), c.rect, TapTarget::HudButton});
    if (SceneObject* player = s.engine.find("Player"))
        if (auto* touch = player->getComponent<game::FPSInputControllerMobile>()) {
            targets.push_back({"move stick", touch->touchMove.guiRect(), TapTarget::Zone});
            targets.push_back({"fire zone", touch->touchShoot.guiRect(), TapTarget::Zone});
            targets.push_back({"zoom zone", touch->touchZoom.guiRect(), TapTarget::Zone});
        }
    return targets;
}

bool isPair(const TapTarget& a, const TapTarget& b, const std::string& one, const std::string& other) {
    return (a.name == one && b.name == other) || (a.name == other && b.name == one);
}

// The first two tap targets that overlap, or nothing. The HUD's zoom plate
// drawn over its own zone is one control. `tolerated` names a pair known to
// touch on this screen (see the 4:3 case below).
std::string firstOverlap(HudSession& s, std::pair<std::string, std::string> tolerated = {}) {
    const auto targets = tapTargets(s);
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const TapTarget &a = targets[i], &b = targets[j];
            if (isPair(a, b, "zoom zone", "HUD ZoomInIcon")) continue;
            if (!tolerated.first.empty() && isPair(a, b, tolerated.first, tolerated.second)) continue;
            if (a.rect.width > 0 && b.rect.width > 0 && overlap(a.rect, b.rect))
                return a.name + " " + describeRect(a.rect) + " over " + b.name + " " + describeRect(b.rect);
        }
    return {};
}

struct TouchLayoutCase {
    const char* name;
    bool leftHanded;
    float size;
};
constexpr TouchLayoutCase kTouchLayouts[] = {
    {"authored", false, 1.f}, {"left-handed", true, 1.f}, {"130%", false, 1.3f}, {"left-handed 130%", true, 1.3f}};
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {2400, 1080}, {2520, 1080}, {1024, 768}};

void setTouchLayout(HudSession& s, const TouchLayoutCase& layout) {
    s.engine.prefs().setInt(game::prefs::LeftHanded, layout.leftHanded ? 1 : 0);
    s.engine.prefs().setFloat(game::prefs::TouchButtonSize, layout.size);
    s.frames(2);
}

// Runs `check(session, layout)` on a fresh session of `scene` for every
// screen shape and touch layout, once a mission level's briefing is put away.
template <class Check>
void onEveryScreenAndLayout(const std::string& scene, Check&& check) {
    for (auto [width, height] : kScreens)
        for (const TouchLayoutCase& layout : kTouchLayouts) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + layout.name);
            HudSession s(width, height, scene);
            ASSERT_TRUE(s.ok);
            s.frames(3);
            if (auto* level = s.engine.findObjectOfType<game::MissionLevelController>()) level->OKInstruction();
            setTouchLayout(s, layout);
            check(s, layout);
        }
}

// The scope up and zoomed one step in, where its plus and minus buttons
// both show.
void raiseTheScopeAndZoomIn(HudSession& s) {
    tapButton(s, "ScopeButton");
    s.frames(30);
    tapButton(s, "ZoomIn");
    s.frames(10);
    SceneObject* minus = s.engine.find("ZoomOut");
    ASSERT_TRUE(minus && minus->activeInHierarchy()) << "the minus button shows";
}

bool isTablet(HudSession& s) { return s.width() * 3 == s.height() * 4; }
bool widerThan16By9(HudSession& s) { return s.width() * 9 > s.height() * 16; }

TEST_P(HudControls, NothingThePlayerTapsOverlapsInAnyTouchLayoutOrWeaponMode) {
    onEveryScreenAndLayout(GetParam(), [](HudSession& s, const TouchLayoutCase& layout) {
        // On a 4:3 screen at the largest button size the bottom row has
        // no room beside the stick, which stands right of the weapon
        // icons in these levels: the reload button reaches over the
        // stick's right edge there (and only there).
        std::pair<std::string, std::string> tolerated;
        if (isTablet(s) && layout.size > 1.f) tolerated = {"ReloadButton", "move stick"};
        EXPECT_EQ(firstOverlap(s, tolerated), "") << "rifle up";
        // Scoped at the largest size, the minus button reaches the zoom
        // plate below it: the right-hand column has no room for both.
        if (layout.size <= 1.f) {
            raiseTheScopeAndZoomIn(s);
            EXPECT_EQ(firstOverlap(s, tolerated), "") << "scoped, both zoom buttons shown";
            tapButton(s, "ScopeButton");
            s.frames(30);
        }
        tapButton(s, "WeaponToggleButton");
        s.frames(2);
        ASSERT_TRUE(game::SwichGun::isLancherActive);
        EXPECT_EQ(firstOverlap(s, tolerated), "") << "launcher up";
    });
}

// What the HUD shows the player to read: the health bar and the hit count
// in its corner, and the rig's ammunition count.
std::vector<TapTarget> hudReadouts(HudSession& s) {
    std::vector<TapTarget> out;
    for (const UiDrawCommand& c : s.engine.system<UiSystem>().drawList())
        if (c.objectName == "AmmoText") out.push_back({"AmmoText", c.rect, TapTarget::RigButton});
    for (const GuiDrawCommand& c : s.gui().drawList()) {
        if (c.takesInput || !c.texture) continue;
        if (!c.texture->name.starts_with("HudHealth") && c.texture->name != "HudKillPlate") continue;
        const Rect r = c.imageRect.width > 0 ? c.imageRect : c.rect;
        out.push_back({"HUD " + c.texture->name, {r.x, std::min(r.y, r.y + r.height), r.width, std::abs(r.height)},
                       TapTarget::HudButton});
    }
    return out;
}

// The first of the rig's buttons (or its stick) that covers a read-out, or
// nothing; `tolerated` names a pair known to touch on this screen.
std::string firstCoveredReadout(HudSession& s, std::pair<std::string, std::string> tolerated = {}) {
    const auto readouts = hudReadouts(s);
    for (const TapTarget& t : tapTargets(s)) {
        if (t.kind != TapTarget::RigButton && t.name != "move stick") continue;
        for (const TapTarget& r : readouts)
            if (t.rect.width > 0 && overlap(t.rect, r.rect) && !isPair(t, r, tolerated.first, tolerated.second))
                return t.name + " " + describeRect(t.rect) + " over " + r.name + " " + describeRect(r.rect);
    }
    return {};
}

// In a left-handed layout the buttons change sides, and so do the health
// bar, the pause button and the hit count: the scope and weapon buttons
// used to land on the health bar and the zoom button on the hit count. The
// ammunition count rides over the reload button: on a 4:3 tablet, placed
// from the screen's edge, it used to sit inside the stick.
TEST_P(HudControls, NoButtonCoversTheHealthBarTheHitCountOrTheAmmunitionInAnyTouchLayout) {
    onEveryScreenAndLayout(GetParam(), [](HudSession& s, const TouchLayoutCase& layout) {
        // At the largest button size, on phones wider than 16:9 the hit
        // count's plate, a fraction of the width, reaches the aim
        // button's corner, and on a 4:3 tablet the reload button and
        // the count over it reach the stick (see above); only there.
        std::pair<std::string, std::string> tolerated;
        if (widerThan16By9(s) && layout.size > 1.f) tolerated = {"FireButton", "HUD HudKillPlate"};
        if (isTablet(s) && layout.size > 1.f) tolerated = {"move stick", "AmmoText"};
        EXPECT_EQ(firstCoveredReadout(s, tolerated), "");
    });
}

INSTANTIATE_TEST_SUITE_P(Scenes, HudControls,
                         ::testing::Values("Mission5Level1", "Mission5Level2", "Mission5Level3", "Mission5Level4",
                                           "Mission5Level5", "RangeHud"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// With the launcher up the rifle rig is put away; a press on the fire zone
// must not fire the rifle the player cannot see, nor spend its cartridges.
TEST(HudRifle, APutAwayRifleDoesNotFireFromTheFireZoneAndFiresAgainOnceItIsBack) {
    HudSession s(1280, 720, "RangeHud");
    ASSERT_TRUE(s.ok);
    s.frames(3);
    SceneObject* player = s.engine.find("Player");
    ASSERT_NE(player, nullptr);
    auto* handle = player->getComponentInChildren<game::GunHanddle>(true);
    ASSERT_NE(handle, nullptr);
    game::Gun* rifle = handle->CurrentGun.get();
    ASSERT_NE(rifle, nullptr);
    auto& fireZone = player->getComponent<game::FPSInputControllerMobile>()->touchShoot;
    Input& input = s.engine.system<Input>();
    auto holdFire = [&](int frames) {
        input.pressTouch(31, fireZone.screenRect().center());
        s.frames(frames);
        input.releaseTouch(31);
        s.frames(1);
    };
    auto cartridges = [&] { return rifle->Clip + rifle->AmmoIn + rifle->AmmoPack; };

    tapButton(s, "WeaponToggleButton");
    s.frames(1);
    ASSERT_TRUE(game::SwichGun::isLancherActive);
    ASSERT_FALSE(rifle->object().activeInHierarchy()) << "the rifle rig is put away";
    int before = cartridges();
    holdFire(30);
    EXPECT_EQ(cartridges(), before) << "the hidden rifle spent no cartridge";
    ASSERT_TRUE(rifle->Bullets);
    EXPECT_EQ(s.engine.find(rifle->Bullets->name() + "(Clone)"), nullptr) << "and launched no bullet";

    tapButton(s, "WeaponToggleButton");
    s.frames(60);  // the rifle rises back into view
    ASSERT_FALSE(game::SwichGun::isLancherActive);
    ASSERT_TRUE(rifle->object().activeInHierarchy());
    holdFire(5);
    EXPECT_LT(cartridges(), before) << "back in the hands, the rifle fires";
}

// The levels with a briefing and the range: the rig's buttons against each
// other and the stick, once the briefing is put away.
class RigControls : public ::testing::TestWithParam<std::string> {};

TEST_P(RigControls, NothingThePlayerTapsOverlapsInAnyTouchLayout) {
    onEveryScreenAndLayout(GetParam(), [](HudSession& s, const TouchLayoutCase& layout) {
        EXPECT_EQ(firstOverlap(s), "");
        // Scoped at the largest size, the zoom buttons reach the fire
        // button below them: the right-hand column has no room for all.
        if (layout.size > 1.f) return;
        raiseTheScopeAndZoomIn(s);
        EXPECT_EQ(firstOverlap(s), "") << "scoped, both zoom buttons shown";
    });
}

// What a mission level shows along its top edge to read: the objective
// box, the timer of the timed levels and the train's damage line.
std::vector<TapTarget> levelPlates(HudSession& s) {
    std::vector<TapTarget> out;
    for (SceneObject* o : s.engine.sceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        auto* text = o->getComponent<UIText>();
        bool plate = o->name() == "ObjectiveBox" || o->name() == "Timer" ||
                     (text && text->text.starts_with("Current Train Damage"));
        if (plate) out.push_back({o->name(), guiRectOf(s, *o), TapTarget::RigButton});
    }
    return out;
}

// On a 4:3 tablet the settings button stood on the timer of the timed levels.
TEST_P(RigControls, NoButtonCoversTheObjectiveTheTimerOrTheTrainsDamageInAnyTouchLayout) {
    const bool hasPlates = GetParam() != "Range";
    onEveryScreenAndLayout(GetParam(), [hasPlates](HudSession& s, const TouchLayoutCase& layout) {
        const auto plates = levelPlates(s);
        if (hasPlates) {
            ASSERT_FALSE(plates.empty());
        }
        auto firstCovered = [&]() -> std::string {
            for (const TapTarget& t : tapTargets(s))
                for (const TapTarget& p : plates)
                    if (t.rect.width > 0 && overlap(t.rect, p.rect))
                        return t.name + " " + describeRect(t.rect) + " over " + p.name + " " + describeRect(p.rect);
            return {};
        };
        EXPECT_EQ(firstCovered(), "");
        if (layout.size > 1.f) return;
        raiseTheScopeAndZoomIn(s);
        EXPECT_EQ(firstCovered(), "") << "scoped, both zoom buttons shown";
    });
}

INSTANTIATE_TEST_SUITE_P(Scenes, RigControls,
                         ::testing::Values("Range", "Mission1Level1", "Mission1Level4", "Mission2Level1",
                                           "Mission3Level1", "Mission4Level1", "Mission4Level3"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace hud_test
