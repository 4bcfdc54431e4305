// What a run of the program did, for its closing summary line: the scene it
// ended in, the outcome there (cleared, over or still running), game
// seconds, shots fired, hits registered, kills and coins earned. It watches
// the game after every frame and changes nothing.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace game {
class DamageManager;
class Status;
}

namespace app::bot {

enum class Outcome { Running, Cleared, Over };
const char* outcomeName(Outcome outcome);

// The outcome of the running level, read from its clear and game-over screens.
Outcome levelOutcome(const platform::Engine& engine);

class PlayStats : public platform::EngineSystem {
public:
    explicit PlayStats(platform::Engine& engine);
    platform::SystemPhase phase() const override { return platform::SystemPhase::EndOfFrame; }

    void endFrame() override;
    void sceneUnloaded() override;

    int shots() const { return shots_; }
    int hits() const { return hits_; }
    int kills() const { return kills_; }
    int coinsEarned() const;
    Outcome outcome() const { return levelOutcome(engine_); }
    // "sniperpost: Mission1Level1 cleared after 63.2 game s: 14 shots, 11 hits, 9 kills, 230 coins"
    std::string summaryLine() const;

private:
    platform::Engine& engine_;
    int startCoins_ = 0;
    int shots_ = 0;
    int hits_ = 0;
    int kills_ = 0;
    int lastHitCount_ = 0;
    std::unordered_map<const void*, double> lastShot_;  // per rifle, the last shot time seen
    // Soldiers alive after the last frame: one found dead since is a kill.
    std::vector<platform::Ref<game::DamageManager>> alive_;
    // Creatures alive after the last frame (they are removed when they die).
    std::vector<platform::Ref<game::Status>> aliveCreatures_;
};

}  // namespace app::bot
