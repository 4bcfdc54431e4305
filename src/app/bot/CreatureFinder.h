// Creatures for the level bot: objects of the tag it is given whose health
// is a creature Status (wolves and the like, which take two hits on a body
// part), alive while it has hit points; aimed at the middle of the body.
#pragma once

#include <string>

#include "app/bot/BotTargets.h"

namespace app::bot {

class CreatureFinder : public TargetFinder {
public:
    explicit CreatureFinder(std::string tag) : tag_(std::move(tag)) {}
    void find(platform::Engine& engine, std::vector<BotTarget>& out) const override;

private:
    std::string tag_;
};

}  // namespace app::bot
