// Removes its object once everything it shows or plays has finished: every
// particle effect in the object's tree has stopped emitting and its last
// particle has died, and every sound that does not loop has played out.
// Looping sounds end with the object. Put on effect templates and on the
// holders of one-shot sounds, so that copies made during play do not pile
// up in the scene.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class RemoveWhenFinished : public Component {
public:
    void onFrame() override;

    // Whether every effect and non-looping sound of `object`'s tree is done.
    static bool finished(SceneObject& object);
};

}  // namespace platform
