// What the level bot shoots at besides soldiers: convoy vehicles ("Vehicle")
// and trains ("Rail"), alive until destroyed or, for a train, set on fire.
// Aimed at the middle of the vehicle's own collider (a train's: its
// locomotive, which leads).
#pragma once

#include <string>

#include "app/bot/BotTargets.h"

namespace app::bot {

class VehicleFinder : public TargetFinder {
public:
    explicit VehicleFinder(std::string tag) : tag_(std::move(tag)) {}
    void find(platform::Engine& engine, std::vector<BotTarget>& out) const override;

private:
    std::string tag_;
};

}  // namespace app::bot
