// The touch controls (stick, look pad, fire and zoom plates, the rig's
// buttons) stand aside while a panel owns the screen: the HUD's pause dialog
// and game-over overlay, a level's briefing and pause panel. They come back
// when the game does. Drawn under a dimmed panel they read as buttons that
// still work, and cover the panel's own.
#include <gtest/gtest.h>

#include "missions/controllers/MissionLevelController.h"
#include "missions/hud/HudSession.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/UiSystem.h"

namespace hud_test {
namespace {

// What of the touch controls the last frame drew: the zones' and the HUD's
// plates (immediate GUI), and the rig's touch buttons (retained UI).
struct TouchGraphics {
    int plates = 0;
    int buttons = 0;
    bool any() const { return plates + buttons > 0; }
};

TouchGraphics touchGraphicsDrawn(HudSession& s) {
    TouchGraphics seen;
    for (const GuiDrawCommand& c : s.gui().drawList()) {
        const auto& t = c.texture ? c.texture : c.background;
        if (t && (t->name == "StickBase" || t->name == "StickKnob" || t->name == "FireButton" ||
                  t->name == "ZoomInIcon"))
            ++seen.plates;
    }
    for (const UiDrawCommand& c : s.engine.system<UiSystem>().drawList())
        if (c.source && TouchOnly::marks(c.source->object())) ++seen.buttons;
    return seen;
}

TEST(TouchControlsCover, TheHudPauseDialogAndGameOverPutTheTouchControlsAwayAndResumeBringsThemBack) {
    HudSession s(1280, 720, "RangeHud");
    ASSERT_TRUE(s.ok);
    s.frames(3);
    TouchGraphics playing = touchGraphicsDrawn(s);
    ASSERT_GT(playing.plates, 0) << "the stick and the fire plate are up";
    ASSERT_GT(playing.buttons, 0) << "and the rig's reload, grenade and weapon buttons";

    s.tap(s.hud().pauseButtonRect());
    s.frames(2);
    ASSERT_TRUE(game::GamePlay::isPause);
    ASSERT_NE(s.drawn("HudTitlePaused"), nullptr);
    EXPECT_FALSE(touchGraphicsDrawn(s).any()) << "nothing of the touch controls under the pause dialog";

    s.tap(s.hud().resumeButtonRect());
    s.frames(2);
    ASSERT_FALSE(game::GamePlay::isPause);
    TouchGraphics back = touchGraphicsDrawn(s);
    EXPECT_EQ(back.plates, playing.plates) << "the plates are back";
    EXPECT_EQ(back.buttons, playing.buttons) << "the rig's buttons are back";

    game::GamePlay::playerHealth = 0;
    s.frames(3);
    ASSERT_NE(s.drawn("HudTitleGameOver"), nullptr);
    EXPECT_FALSE(touchGraphicsDrawn(s).any()) << "nothing of them under the game-over overlay";
}

TEST(TouchControlsCover, AMissionLevelsBriefingAndPausePanelPutTheTouchControlsAway) {
    HudSession s(1280, 720, "Mission1Level1");
    ASSERT_TRUE(s.ok);
    s.frames(3);
    auto* level = s.engine.findObjectOfType<game::MissionLevelController>();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(touchGraphicsDrawn(s).any()) << "the briefing owns the screen";

    level->OKInstruction();
    s.frames(2);
    TouchGraphics playing = touchGraphicsDrawn(s);
    EXPECT_GT(playing.buttons, 0) << "playing, the rig's buttons show";

    level->PauseGame();
    s.frames(2);
    EXPECT_FALSE(touchGraphicsDrawn(s).any()) << "the pause panel owns the screen";

    level->ResumeGame();
    s.frames(2);
    EXPECT_EQ(touchGraphicsDrawn(s).buttons, playing.buttons) << "back with the game";
}

}  // namespace
}  // namespace hud_test
