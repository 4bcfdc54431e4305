// The immediate-GUI depth of the panels that take the whole screen over a
// level (the pause overlay, the group-clear panel): in front of the HUD,
// which goes on drawing under them, and of the touch pads.
#pragma once

namespace game {

constexpr int kPanelDepth = -10;

}  // namespace game
