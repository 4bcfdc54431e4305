#include "missions/story/DialogueBlackImg2.h"

#include "missions/story/TouchesBegun.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiFacade.h"

namespace game {

void DialogueBlackImg2::onFrame() {
    if (touchesBegun(engine()) > 0) engine().destroy(&object());
}

// Five screens high: it covers the screen whatever the layout below it.
void DialogueBlackImg2::onGui() {
    platform::GUI::setDepth(kBackdropDepth);
    float w = platform::GUI::screenWidth();
    float h = platform::GUI::screenHeight();
    platform::GUI::DrawTexture({0, 0, w, 5 * h}, blackImg);
}

}  // namespace game
