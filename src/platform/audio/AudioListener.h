// AudioListener: the ears of the scene, usually on the player's camera. The
// AudioSystem hears from the most recently enabled listener.
//
// The master volume (0..1) scales every sound of the game and keeps its
// value across scene loads: AudioListener::volume() / setVolume() reach the
// running engine's AudioSystem.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    // The master volume of the running engine (1 when it has no AudioSystem).
    static float volume();
    // Sets the master volume (clamped to 0..1). Throws MissingReference when
    // the running engine has no AudioSystem.
    static void setVolume(float v);
};

}  // namespace platform
