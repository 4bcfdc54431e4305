// When it starts: unless other app 2 is installed, opens the store page of
// other app 1.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/gui/GuiStyle.h"

namespace game {

class CoinsManager : public platform::Component {
public:
    std::shared_ptr<platform::GUISkin> guiSkin;  // authored; not used

    void describe(platform::Fields& f) override { f.field("guiSkin", guiSkin); }
    void onStart() override;
    bool IsAppInstalled(const std::string& bundleID);
};

}  // namespace game
