// PlayerSettings: brings the player's stored choices to the rig while it
// plays, so a change in a settings panel takes hold at once:
//   "XSens" / "YSens"   look sensitivity (the level sensitivity panel's keys;
//                       unset leaves the rig's own)
//   "InvertLook"        1: the mouse pushed away looks down
//   "TouchControls"     0: the on-screen controls stay hidden
#pragma once

#include "platform/core/Component.h"

namespace game {

class PlayerSettings : public platform::Component {
public:
    void onStart() override { apply(); }
    void onFrame() override { apply(); }

    void apply();
};

}  // namespace game
