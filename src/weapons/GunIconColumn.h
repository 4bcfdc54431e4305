// The column of weapon icons the HUD levels draw at the left screen edge (at
// the right one for a left-handed player, whose zoom plate and stick take
// the left side):
// the pistol first, then one icon per rifle that shows locked until the
// level's running coin count reaches its price. The icons switch nothing;
// a press on a locked one only logs "Nothing".
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/gui/GuiStyle.h"
#include "platform/render/Texture.h"

namespace platform {
class PrefStore;
}

namespace game {

class GamePlay;
class GunHanddle;

namespace gun_icons {

using TexturePtr = std::shared_ptr<platform::Texture>;

// The icons sit behind the HUD's own drawing (a lower depth draws on top),
// so the pause dialog's dimmer covers them and its buttons take the presses.
inline constexpr int kDepth = 1;

// Which edge the column stands at.
enum class Edge { Left, Right };
// The edge for the player's touch layout.
Edge edgeFor(const platform::PrefStore& prefs);

// The pistol, always unlocked: custom style 1.
void drawPistol(const platform::GUISkin& skin, float y, const TexturePtr& pistol, Edge edge = Edge::Left);
// A rifle icon at fraction `y` of the screen height: `locked` (custom style
// 0) below `price` coins, `unlocked` in `unlockedStyle` from then on.
void drawRifle(const platform::GUISkin& skin, float y, int coins, int price, const TexturePtr& unlocked,
               const TexturePtr& locked, int unlockedStyle = 0, Edge edge = Edge::Left);
// The icon rect at fraction `y` of the screen height.
platform::Rect iconRect(float y, Edge edge = Edge::Left);

}  // namespace gun_icons
}  // namespace game
