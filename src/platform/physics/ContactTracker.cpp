/*
 * Turns the contact points of one physics step into the list of touches that began in it. A step
 * runs begin, then observe for its contact points, then finish, which compares the pairs seen now
 * with those already held as touching. Between steps, the touching pairs and the step counter
 * carry over.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/BulletBridge.h"

namespace platform::bullet {

PairKey ContactTracker::keyOf(const ColliderState* a, const ColliderState* b) {
    return a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id};
}

void ContactTracker::begin() { seen_.clear(); }

void ContactTracker::observe(ColliderState* a, ColliderState* b, float distance, Vec3 point, Vec3 normalFromBToA) {
    if (a == b) return;
    // Seen from the older collider, so reports go out in a fixed order.
    if (b->id < a->id) {
        std::swap(a, b);
        normalFromBToA = -normalFromBToA;
    }
    PairKey key = keyOf(a, b);
    auto [it, inserted] = seen_.try_emplace(key, ContactSample{a, b, distance, point, normalFromBToA});
    if (!inserted && distance < it->second.distance) it->second = ContactSample{a, b, distance, point, normalFromBToA};
}

std::vector<ContactSample> ContactTracker::finish() {
    ++step_;
    std::vector<std::pair<PairKey, ContactSample>> began;
    for (const auto& [key, sample] : seen_) {
        auto it = active_.find(key);
        if (it != active_.end()) {
            // Distance is not checked for a pair already touching, so a begun touch lasts while
            // points for it keep coming.
            it->second = step_;
            continue;
        }
        bool trigger = sample.a->isTrigger() || sample.b->isTrigger();
        // A pair still too far apart is not stored, so later steps test it again: solids at 0.02
        // wait, at 0.005 they begin.
        if (sample.distance > (trigger ? kTriggerEnterDistance : kSolidEnterDistance)) continue;
        active_.emplace(key, step_);
        began.emplace_back(key, sample);
    }
    // A pair last seen in step 10 survives steps 11 and 12 and is dropped in step 13.
    std::erase_if(active_, [&](const auto& entry) { return step_ - entry.second >= kGraceSteps; });
    // Ids grow with registration order, so this order repeats run to run.
    std::sort(began.begin(), began.end(), [](const auto& x, const auto& y) {
        return x.first.lo != y.first.lo ? x.first.lo < y.first.lo : x.first.hi < y.first.hi;
    });
    std::vector<ContactSample> out;
    out.reserve(began.size());
    for (auto& [key, sample] : began) out.push_back(sample);
    return out;
}

void ContactTracker::clear() {
    seen_.clear();
    active_.clear();
}

}  // namespace platform::bullet
