// What the pause key (Escape, a controller's Start) does in a level: it opens
// the level's own pause (its pause panel, the HUD's pause dialog, the range's
// pause overlay), and while a pause that can be left that way is up, it
// resumes the game.
#pragma once

namespace platform {
class Engine;
}

namespace app {

void togglePause(platform::Engine& engine);

}  // namespace app
