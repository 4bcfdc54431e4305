/*
 * Launches a single sequence on start that waits and then enables the referenced attack.
 */
#include "enemies/air/HeliCopterAIActivation.h"

#include "enemies/air/HeliCopterAI.h"

namespace game {

void HeliCopterAIActivation::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("heliAI", heliAI);
}

void HeliCopterAIActivation::onStart() { startSequence(setBool()); }

platform::Sequence HeliCopterAIActivation::setBool() {
    // The sequence is suspended here; the line below runs once the wait is over.
    co_await wait(kDelaySeconds);
    heliAI->setEnabled(true);
}

}  // namespace game
