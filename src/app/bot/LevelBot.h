// LevelBot: plays a level as a person would, through the same input path
// (touches on the zones and buttons), for `sniperpost --autoplay` and the
// level tests. Each frame, before the game sees the frame's input, it
// looks at the scene and decides: take the story away, press OK on the
// instructions, then pick the most threatening, then the nearest, live
// enemy it can see and hurt, turn and zoom onto it and fire when the
// crosshair is on it, reload between targets and throw a grenade at a group. It stops acting once the level is cleared or
// lost, and can press a panel's buttons by name when told to.
//
// Extending it: a new kind of target is a TargetFinder (BotTargets.h), a new
// weapon a WeaponPolicy (BotContext.h); add them to the lists the bot is
// built with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/bot/BotContext.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotTargets.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace app::bot {

struct BotSettings {
    float sightRange = 900.f;  // m: targets beyond are not looked for
    // After the level is cleared, press the clear panel's Next (to play a
    // chain of levels).
    bool followNext = false;
};

class LevelBot : public platform::EngineSystem, private platform::InputFeeder {
public:
    LevelBot(platform::Engine& engine, BotSettings settings = {});
    LevelBot(platform::Engine& engine, BotSettings settings, std::vector<std::unique_ptr<TargetFinder>> finders,
             std::vector<std::unique_ptr<WeaponPolicy>> policies);
    ~LevelBot() override;
    platform::SystemPhase phase() const override { return platform::SystemPhase::Input; }
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    // Presses a retained-UI button by its object's name in the next frame
    // ("Next", "Resume"), or an immediate-mode GUI button by its caption.
    void pressButton(std::string name) { pendingButtons_.push_back(std::move(name)); }
    void pressGuiButton(std::string caption) { pendingGuiButtons_.push_back(std::move(caption)); }
    // While held, the bot keeps its hands still (a test pauses the level).
    void setHeld(bool held) { held_ = held; }

    BotHands& hands() { return hands_; }

private:
    void feed(platform::Input& input, uint64_t frame) override;
    void decide();
    bool dismissDialogues();
    void fight();
    void chooseTarget(BotContext& context);
    bool canHurt(BotContext& context, const BotTarget& target) const;

    platform::Engine& engine_;
    platform::Input* input_ = nullptr;
    std::weak_ptr<void> inputAlive_;
    BotSettings settings_;
    BotHands hands_;
    std::vector<std::unique_ptr<TargetFinder>> finders_;
    std::vector<std::unique_ptr<WeaponPolicy>> policies_;
    std::vector<std::string> pendingButtons_;
    std::vector<std::string> pendingGuiButtons_;
    platform::Ref<platform::SceneObject> current_;  // the target it is on
    int waitFrames_ = 0;                            // frames to let a dialogue react
    bool held_ = false;
};

}  // namespace app::bot
