/*
 * Draws a copy count, places each copy at a random point of a rectangle at one fixed height, and
 * leaves the count in a static for others to read.
 */
#include "enemies/infantry/RandomInstantiate.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {

void RandomInstantiate::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("enemy", enemy).field("min", min).field("max", max);
}

// This happens on wake, so the total is complete before other components read it in their start.
void RandomInstantiate::onWake() {
    totalInstantiateCounter = 0;
    platform::Random& rng = random();
    int copies = rng.range(min, max);
    for (int i = 0; i < copies; ++i) {
        platform::Vec3 at{rng.range(kMinX, kMaxX), kHeight, rng.range(kMinZ, kMaxZ)};
        if (enemy) engine().spawn(*enemy, at, platform::Quat::identity());
        ++totalInstantiateCounter;
    }
    platform::Log::info("TotalInstatiateCounter" + std::to_string(totalInstantiateCounter));
}

}  // namespace game
