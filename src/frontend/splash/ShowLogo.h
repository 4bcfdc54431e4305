// Draws the logo picture in the lower left of the screen, at
// (0.02, 0.55, 0.35, 0.25) of the screen, on every GUI pass.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace game {

class ShowLogo : public platform::Component {
public:
    std::shared_ptr<platform::Texture> logoText;

    void describe(platform::Fields& f) override { f.field("logoText", logoText); }
    void onGui() override;
};

}  // namespace game
