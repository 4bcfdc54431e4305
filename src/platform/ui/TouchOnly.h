// TouchOnly: marks an on-screen control (and what it holds) as a touch
// control. It is drawn only while the player plays by touch and has not
// switched the touch controls off (Input::touchControlsShown): a mouse,
// keyboard or controller player sees the scene through the scope instead.
// It still catches touches, as the first real finger brings it back.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class SceneObject;

class TouchOnly : public Component {
public:
    // Whether `object` or one of its parents carries an enabled TouchOnly.
    static bool marks(const SceneObject& object);
};

}  // namespace platform
