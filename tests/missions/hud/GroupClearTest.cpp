// The group-clear panels in the range run by the level HUD: a group of two
// enemies (capsule colliders under one parent) is set up beside the HUD, and
// the panel shows once both are down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "HudSession.h"
#include "missions/hud/GamePlay.h"
#include "missions/screens/PlayerFire1.h"
#include "missions/screens/PlayerFire2.h"
#include "missions/screens/PlayerFire3.h"
#include "missions/screens/PlayerFire4.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/FPSInputControllerMobile.h"

namespace hud_test {
namespace {

using game::GamePlay;

std::shared_ptr<Texture> namedTexture(const std::string& name) {
    auto t = std::make_shared<Texture>(4, 4);
    t->name = name;
    return t;
}

std::shared_ptr<AudioClip> namedClip(const std::string& name) {
    auto c = std::make_shared<AudioClip>(22050, std::vector<int16_t>(2205, 1000));
    c->name = name;
    return c;
}

// The HUD range with an enemy group and a panel of type P watching it.
template <class P>
struct PanelScene {
    HudSession s;
    SceneObject* group = nullptr;
    SceneObject* enemies[2] = {nullptr, nullptr};
    P* panel = nullptr;

    explicit PanelScene(int enemyCount = 2, int width = 1280, int height = 720) : s(width, height) {
        if (!s.ok) return;
        group = &s.engine.createObject("EnemyGroup");
        for (int i = 0; i < enemyCount; ++i) {
            enemies[i] = &s.engine.createObject("Enemy" + std::to_string(i), group);
            enemies[i]->template addComponent<CapsuleCollider>();
        }
        SceneObject& holder = s.engine.createObject("LevelClear");
        holder.addComponent<AudioSource>();
        panel = holder.addComponent<P>();
        panel->coins = &s.hud();
        panel->zombieCollection = group;
        panel->levelClear = namedTexture("LevelClearedTitle");
        panel->hideTexture = namedTexture("Backdrop");
        auto skin = std::make_shared<GUISkin>();
        skin->customStyles.resize(3);
        skin->customStyles[2].background = namedTexture("NextFace");
        skin->customStyles[1].background = namedTexture("RestartFace");
        skin->customStyles[0].background = namedTexture("MenuFace");
        panel->gameCleardSkin = skin;
        panel->victorySound = namedClip("Win");
        s.frames(2);
    }
    bool panelShown() { return s.drawn("LevelClearedTitle") != nullptr; }
};

template <class P>
void expectPanelShowsOnceGroupIsDown(int nextScene) {
    PanelScene<P> scene;
    ASSERT_TRUE(scene.s.ok);
    auto& s = scene.s;
    s.hud().coinss = 60;
    s.frames(5);
    EXPECT_FALSE(scene.panelShown());
    EXPECT_FALSE(s.engine.prefs().hasKey("level2cleared"));
    EXPECT_FALSE(P::goToNext);
    EXPECT_TRUE(P::isLevel2);

    scene.enemies[0]->setActive(false);
    s.frames(3);
    EXPECT_FALSE(scene.panelShown());

    scene.enemies[1]->setActive(false);  // the last one falls
    s.frames(1);
    EXPECT_TRUE(scene.panelShown());
    EXPECT_TRUE(P::goToNext);
    EXPECT_EQ(s.engine.prefs().getString("level2cleared"), "true");
    EXPECT_EQ(s.engine.prefs().getInt("Coins"), 60);
    EXPECT_TRUE(s.log.contains("Equal Zero"));
    EXPECT_TRUE(s.log.contains("level 1 comleted"));
    s.frames(60);
    EXPECT_TRUE(scene.panelShown());
    EXPECT_EQ(s.sounds().playedClip("Win").size(), 2u);  // once: the one-shot object and the panel's source
    EXPECT_GE(scene.panel->zombieCollectionActive, 61);

    // Fire still coming in after the win does not end the level.
    float health = GamePlay::playerHealth;
    GamePlay::playerHealth = -10;
    s.frames(1);
    EXPECT_EQ(GamePlay::playerHealth, health);
    s.frames(1);
    EXPECT_EQ(s.drawn("HudTitleGameOver"), nullptr);
    EXPECT_TRUE(scene.panelShown());

    s.engine.time().setTimeScale(0);  // as a game-over overlay under the panel leaves it
    s.tap(scene.panel->nextButtonRect());
    EXPECT_TRUE(s.sceneRequested(nextScene));
    EXPECT_EQ(s.engine.time().timeScale(), 1.f);  // the next level does not start frozen
}

// In a shipped level the HUD goes on drawing its play rows under the panel;
// none of it (the coin above all, which sits where the title is) is drawn
// over the panel's title or buttons.
TEST(GroupClearTest, TheHudStaysUnderThePanelInAShippedLevel) {
    HudSession s(1280, 720, "Mission5Level1");
    ASSERT_TRUE(s.ok);
    s.frames(2);
    for (Transform* t : s.engine.find("EnemyGroup")->transform().children()) t->object().setActive(false);
    s.frames(2);
    const auto order = s.gui().drawOrder();
    const GuiDrawCommand* backdrop = nullptr;
    for (const GuiDrawCommand* c : order)
        if (c->rect.width >= 1280 && c->rect.height >= 720 && c->texture) backdrop = c;
    ASSERT_NE(backdrop, nullptr) << "the panel's backdrop";
    const auto from = std::find(order.begin(), order.end(), backdrop);
    const auto panels = s.engine.findObjectsOfType<game::PlayerFire1>();
    ASSERT_EQ(panels.size(), 1u);
    const game::PlayerFire1* cleared = panels.front();
    const Rect parts[] = {cleared->titleRect(), cleared->nextButtonRect(), cleared->restartButtonRect(),
                          cleared->menuButtonRect()};
    auto isPart = [&](const Rect& r) {
        return std::any_of(std::begin(parts), std::end(parts), [&](const Rect& p) {
            return std::abs(p.x - r.x) < 0.5f && std::abs(p.y - r.y) < 0.5f && std::abs(p.width - r.width) < 0.5f;
        });
    };
    for (const Rect& part : parts) {
        for (auto c = from + 1; c != order.end(); ++c) {
            const Rect& r = (*c)->rect;
            if (isPart(r)) continue;  // the panel's own
            const bool overlaps = r.x < part.xMax() && part.x < r.xMax() && r.y < part.yMax() && part.y < r.yMax();
            EXPECT_FALSE(overlaps) << "drawn over the panel: " << ((*c)->texture ? (*c)->texture->name : (*c)->text);
        }
    }
}

TEST(GroupClearTest, PlayerFire1) {
    expectPanelShowsOnceGroupIsDown<game::PlayerFire1>(4);
}
TEST(GroupClearTest, PlayerFire2) {
    expectPanelShowsOnceGroupIsDown<game::PlayerFire2>(5);
}
TEST(GroupClearTest, PlayerFire3) {
    expectPanelShowsOnceGroupIsDown<game::PlayerFire3>(6);
}
TEST(GroupClearTest, PlayerFire4) {
    expectPanelShowsOnceGroupIsDown<game::PlayerFire4>(7);
}

TEST(GroupClearTest, AnEmptyGroupShowsThePanelAtOnce) {
    PanelScene<game::PlayerFire2> scene(0);
    ASSERT_TRUE(scene.s.ok);
    EXPECT_TRUE(scene.panelShown());
}

// The panel owns the screen: the player's fire plate and rig buttons are
// not drawn under it, and the won level takes no more shots.
TEST(GroupClearTest, ThePanelPutsTheTouchControlsAway) {
    PanelScene<game::PlayerFire3> scene(1);
    ASSERT_TRUE(scene.s.ok);
    auto& s = scene.s;
    EXPECT_NE(s.drawn("FireButton"), nullptr) << "the fire plate shows while the group stands";
    EXPECT_TRUE(s.engine.system<Input>().touchControlsShown());
    scene.enemies[0]->setActive(false);
    s.frames(2);
    ASSERT_TRUE(scene.panelShown());
    EXPECT_EQ(s.drawn("FireButton"), nullptr);
    EXPECT_FALSE(s.engine.system<Input>().touchControlsShown()) << "nor the rig's touch buttons";
    auto* touch = s.engine.find("Player")->getComponent<game::FPSInputControllerMobile>();
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->enabled());
}

TEST(GroupClearTest, ThePanelSwitchOfTheFirstKeepsItHiddenButTheLevelCounts) {
    PanelScene<game::PlayerFire1> scene(0);
    ASSERT_TRUE(scene.s.ok);
    scene.panel->levelClearCheck = false;
    scene.s.frames(1);
    EXPECT_FALSE(scene.panelShown());
    EXPECT_EQ(scene.s.engine.prefs().getString("level2cleared"), "true");
    EXPECT_TRUE(game::PlayerFire1::goToNext);
}

TEST(GroupClearTest, RestartAndMenu) {
    {
        PanelScene<game::PlayerFire3> scene(0);
        ASSERT_TRUE(scene.s.ok);
        scene.s.hud().total = 99;
        scene.s.tap(scene.panel->restartButtonRect());
        scene.s.frames(1);
        EXPECT_EQ(scene.s.engine.activeSceneName(), "RangeHud");
        EXPECT_EQ(scene.s.hud().total, 5);  // a fresh HUD
    }
    {
        PanelScene<game::PlayerFire3> scene(0);
        ASSERT_TRUE(scene.s.ok);
        scene.s.tap(scene.panel->menuButtonRect());
        EXPECT_TRUE(scene.s.sceneRequested(1));
    }
}

TEST(GroupClearTest, ButtonWidthsAreFractionsOfTheScreenHeight) {
    PanelScene<game::PlayerFire1> scene(1, 1920, 1080);
    ASSERT_TRUE(scene.s.ok);
    Rect next = scene.panel->nextButtonRect();
    EXPECT_FLOAT_EQ(next.width, 702.f);
    EXPECT_FLOAT_EQ(next.x, 576.f);
}

}  // namespace
}  // namespace hud_test
