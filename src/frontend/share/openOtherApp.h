// When it starts: asks whether the shared app is installed, writes the
// answer ("True" / "False"), and when it is, opens the store page of other
// app 1.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

class openOtherApp : public platform::Component {
public:
    void onStart() override;
    bool IsAppInstalled(const std::string& bundleID);
};

}  // namespace game
