// DialogueBlackImg2: a dark backdrop from the top edge down, taken away by
// the first touch.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace platform {
class Texture;
}

namespace game {

class DialogueBlackImg2 : public platform::Component {
public:
    std::shared_ptr<platform::Texture> blackImg;

    void describe(platform::Fields& f) override { f.field("blackImg", blackImg); }
    void onFrame() override;
    void onGui() override;
};

}  // namespace game
