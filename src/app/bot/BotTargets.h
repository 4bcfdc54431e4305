// What the level bot shoots at. A target finder turns the scene into a list
// of live targets with the point to aim at; the bot takes the nearest one it
// can see, the most threatening first. Each kind of enemy has its finder:
// the soldiers' are here, and a new kind (vehicles, trains, tanks,
// helicopters, creatures) comes as a new finder in its own file, added to
// the list in defaultTargetFinders().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace app::bot {

struct BotTarget {
    platform::Ref<platform::SceneObject> root;  // the enemy's root object
    platform::Vec3 aimPoint{};                  // where a shot should land (world)
    std::string kind;                           // the finder's name for it ("Enemy", ...)
    // Whether a grenade is worth throwing at a group of these.
    bool grenadeWorthy = true;
    // Bullets do nothing to it (a helicopter): only rockets bring it down.
    bool rocketsOnly = false;
    // Targets of a higher threat are shot first, whatever their distance: a
    // helicopter drains the player's health every frame it attacks.
    int threat = 0;
};

class TargetFinder {
public:
    virtual ~TargetFinder() = default;
    // Appends every live target of this finder's kind.
    virtual void find(platform::Engine& engine, std::vector<BotTarget>& out) const = 0;
};

// Soldiers by tag ("Enemy", "SpecialForce"): alive while their damage
// component says so; aimed at the chest.
class TaggedSoldierFinder : public TargetFinder {
public:
    explicit TaggedSoldierFinder(std::string tag) : tag_(std::move(tag)) {}
    void find(platform::Engine& engine, std::vector<BotTarget>& out) const override;

private:
    std::string tag_;
};

std::vector<std::unique_ptr<TargetFinder>> defaultTargetFinders();

}  // namespace app::bot
