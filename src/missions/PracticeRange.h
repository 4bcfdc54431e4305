// The practice range's entry: the range is reached without the main menu,
// so a player who never pressed its Play button (which stores rifle pack 1)
// gets that pack here, before the gun handle arms one at its start.
#pragma once

#include "platform/core/Component.h"

namespace game {

class PracticeRange : public platform::Component {
public:
    int defaultPack = 1;  // the pack the menu's Play button stores

    void describe(platform::Fields& f) override { f.field("defaultPack", defaultPack); }
    void onWake() override;
};

}  // namespace game
