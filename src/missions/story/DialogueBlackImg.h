// DialogueBlackImg: a dark backdrop over the whole screen behind the story,
// taken away by the second touch.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace platform {
class Texture;
}

namespace game {

class DialogueBlackImg : public platform::Component {
public:
    std::shared_ptr<platform::Texture> blackImg;
    int count = 0;  // touches begun so far

    void describe(platform::Fields& f) override { f.field("blackImg", blackImg).field("count", count); }
    void onFrame() override;
    void onGui() override;
};

}  // namespace game
