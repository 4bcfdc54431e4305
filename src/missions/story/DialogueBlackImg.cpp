#include "missions/story/DialogueBlackImg.h"

#include "missions/story/TouchesBegun.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiFacade.h"

namespace game {

// Only stepping through 2 removes it: a count authored past 2 never does.
void DialogueBlackImg::onFrame() {
    for (int i = touchesBegun(engine()); i > 0; --i) {
        ++count;
        if (count == 2) {
            engine().destroy(&object());
            return;
        }
    }
}

void DialogueBlackImg::onGui() {
    platform::GUI::setDepth(kBackdropDepth);
    platform::GUI::DrawTexture({0, 0, platform::GUI::screenWidth(), platform::GUI::screenHeight()}, blackImg);
}

}  // namespace game
