// CounterIncreamentForTan: a tank's link to one of its panel receivers. It
// does nothing itself; scenes carry it on their tanks.
#pragma once

#include "platform/core/Component.h"
#include "damage/Hit_Normal.h"
#include "platform/core/Ref.h"

namespace game {

class CounterIncreamentForTan : public platform::Component {
public:
    platform::Ref<Hit_Normal> hitCheck;

    void describe(platform::Fields& f) override { f.field("hitCheck", hitCheck); }
};

}  // namespace game
