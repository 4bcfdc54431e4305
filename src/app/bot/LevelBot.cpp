#include "app/bot/LevelBot.h"

#include <algorithm>

#include "app/bot/HudLevel.h"
#include "app/bot/PlayStats.h"
#include "app/bot/WeaponPolicies.h"
#include "missions/story/DialogueBlackImg.h"
#include "missions/story/DialogueBlackImg2.h"
#include "platform/core/SceneObject.h"
#include "weapons/FPSInputControllerMobile.h"

namespace app::bot {

using namespace platform;

namespace {
// Frames between two presses on a dialogue, so each press is seen on its own.
constexpr int kDialogueFrames = 12;
}  // namespace

LevelBot::LevelBot(Engine& engine, BotSettings settings)
    : LevelBot(engine, settings, defaultTargetFinders(), defaultWeaponPolicies()) {}

LevelBot::LevelBot(Engine& engine, BotSettings settings, std::vector<std::unique_ptr<TargetFinder>> finders,
                   std::vector<std::unique_ptr<WeaponPolicy>> policies)
    : engine_(engine),
      settings_(settings),
      hands_(engine),
      finders_(std::move(finders)),
      policies_(std::move(policies)) {
    input_ = engine.findSystem<Input>();
    if (input_) {
        input_->addFeeder(this);
        inputAlive_ = input_->lifetime();
    }
}

LevelBot::~LevelBot() {
    if (input_ && !inputAlive_.expired()) input_->removeFeeder(this);
}

void LevelBot::feed(Input& input, uint64_t) {
    hands_.beginFrame();
    decide();
    hands_.deliver(input);
}

void LevelBot::decide() {
    for (const std::string& name : pendingButtons_) hands_.pressButton(name);
    for (const std::string& caption : pendingGuiButtons_) hands_.pressGuiButton(caption);
    bool pressed = !pendingButtons_.empty() || !pendingGuiButtons_.empty();
    pendingButtons_.clear();
    pendingGuiButtons_.clear();
    if (pressed || held_) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    Outcome outcome = levelOutcome(engine_);
    if (outcome != Outcome::Running) {
        hands_.releaseLook();
        if (outcome == Outcome::Cleared && settings_.followNext &&
            (hands_.pressButton("Next") || pressGroupClearNext(engine_, hands_)))
            waitFrames_ = kDialogueFrames;
        return;
    }
    if (dismissDialogues()) return;
    fight();
}

// The story backdrop goes with touches; the instructions with their OK.
bool LevelBot::dismissDialogues() {
    bool story = engine_.findObjectOfType<game::DialogueBlackImg>() || engine_.findObjectOfType<game::DialogueBlackImg2>();
    if (story) {
        hands_.releaseLook();
        Vec2 middle{engine_.screen().width * 0.5f, engine_.screen().height * 0.5f};
        if (hands_.tap(middle, Finger::Screen)) waitFrames_ = 2;
        return true;
    }
    if (hands_.pressButton("OK")) {
        waitFrames_ = kDialogueFrames;
        return true;
    }
    return false;
}

void LevelBot::fight() {
    BotContext context(engine_, hands_);
    context.rig = PlayerRig::find(engine_);
    if (!context.rig.usable() || !context.rig.touch->isActiveAndEnabled()) {
        hands_.releaseLook();
        return;
    }
    chooseTarget(context);
    for (auto& policy : policies_)
        if (policy->act(context)) return;
}

bool LevelBot::canHurt(BotContext& c, const BotTarget& t) const {
    return std::any_of(policies_.begin(), policies_.end(), [&](const auto& p) { return p->canHurt(c, t); });
}

// The most threatening, then the nearest, live target in sight that a
// weapon at hand can hurt; the one the bot is on keeps it while it stays in
// sight, so the bot does not swing between two.
void LevelBot::chooseTarget(BotContext& c) {
    for (const auto& finder : finders_) finder->find(engine_, c.targets);
    Vec3 eye = c.eye();
    std::erase_if(c.targets, [&](const BotTarget& t) {
        return Vec3::distance(eye, t.aimPoint) > settings_.sightRange || !canHurt(c, t) || !c.canSee(t);
    });
    std::sort(c.targets.begin(), c.targets.end(), [&](const BotTarget& a, const BotTarget& b) {
        if (a.threat != b.threat) return a.threat > b.threat;
        return Vec3::distance(eye, a.aimPoint) < Vec3::distance(eye, b.aimPoint);
    });
    if (c.targets.empty()) {
        current_ = nullptr;
        return;
    }
    auto kept = std::find_if(c.targets.begin(), c.targets.end(), [&](const BotTarget& t) { return t.root == current_; });
    // A more threatening enemy, or a much nearer one, takes over: it is the
    // one draining the player.
    const BotTarget& first = c.targets.front();
    bool takesOver = kept != c.targets.end() &&
                     (first.threat > kept->threat ||
                      Vec3::distance(eye, first.aimPoint) < 0.5f * Vec3::distance(eye, kept->aimPoint));
    c.target = (kept != c.targets.end() && !takesOver) ? *kept : first;
    current_ = c.target->root;
}

}  // namespace app::bot
