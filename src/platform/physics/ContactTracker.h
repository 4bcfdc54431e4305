// Inside the physics module only: remembers which collider pairs touch from
// one physics step to the next, so each new touch is reported once.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace platform::bullet {

struct ColliderState;

// A pair of colliders, by registration id, smaller id first.
struct PairKey {
    uint64_t lo = 0, hi = 0;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return static_cast<size_t>(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi); }
};

// A touch seen this step, oriented from `a`'s point of view.
struct ContactSample {
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    float distance = 0;   // negative when overlapping
    Vec3 point{};
    Vec3 normal{};        // from b towards a
};

class ContactTracker {
public:
    // A touch counts as begun once surfaces come this close (solids) or
    // overlap (triggers); it lasts while Bullet keeps contact points. The gap
    // keeps resting bodies from flickering between touching and not.
    static constexpr float kSolidEnterDistance = 0.01f;
    static constexpr float kTriggerEnterDistance = 0.f;
    // Bullet drops a resting contact for a step now and then (a compound's
    // child bounds just touching the ground); a pair missing for fewer steps
    // than this still counts as the same touch.
    static constexpr uint64_t kGraceSteps = 3;
    // The depth given to touches found by sweeping a fast trigger.
    static constexpr float kSweptDepth = 1e-3f;

    // Starts a step's observations.
    void begin();
    // One contact point between two colliders.
    void observe(ColliderState* a, ColliderState* b, float distance, Vec3 point, Vec3 normalFromBToA);
    // Ends the step: the pairs that began touching now, ordered by id.
    std::vector<ContactSample> finish();
    // Forgets every pair (scene change).
    void clear();
    size_t activePairs() const { return active_.size(); }

private:
    static PairKey keyOf(const ColliderState* a, const ColliderState* b);

    std::unordered_map<PairKey, ContactSample, PairKeyHash> seen_;    // this step, deepest point per pair
    std::unordered_map<PairKey, uint64_t, PairKeyHash> active_;        // touching pairs -> step last seen
    uint64_t step_ = 0;
};

}  // namespace platform::bullet
