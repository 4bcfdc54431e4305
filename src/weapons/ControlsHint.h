// ControlsHint: the first time a player stands at a post, a short card of
// the controls of what they play with (keyboard and mouse, a controller or
// the touch screen). Any key, button or touch puts it away, and it is not
// shown again (preference "ControlsHintSeen").
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace platform {
class Texture;
}

namespace game {

class ControlsHint : public platform::Component {
public:
    void onStart() override;
    void onFrame() override;
    void onGui() override;

    bool shown() const { return shown_; }

private:
    void dismiss();
    bool gameRunning() const;

    bool shown_ = false;
    int framesUp_ = 0;
    std::shared_ptr<platform::Texture> white_;
};

}  // namespace game
