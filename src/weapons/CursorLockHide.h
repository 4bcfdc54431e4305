// CursorLockHide: hides the pointer and keeps it locked to the window (on
// the desktop, SDL's relative mouse mode). While game time stands still (a
// pause dialog or a game-over overlay is up), or the touch controls on its
// object are switched off (a briefing, a dialog), the pointer is released so the
// player can reach the dialog's buttons; the window itself releases it while
// it has no focus. While locked the mouse is not touch 0.
#pragma once

#include "platform/core/Component.h"

namespace game {

class CursorLockHide : public platform::Component {
public:
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

private:
    void lock(bool locked);
};

}  // namespace game
