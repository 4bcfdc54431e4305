#include "missions/rail/Checkpoint.h"

#include <string>

#include "foundation/IntMath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void Checkpoint::onTriggerEnter(Collider& other) {
    SceneObject& through = other.object();
    // Already on its way out: a second collider of the same object, or a
    // second checkpoint touched in the same step, does not count it again.
    if (through.isPendingDestroy()) return;
    for (const char* tag : {"Enemy", "Vehicle", "Rail"}) {
        if (!through.compareTag(tag)) continue;
        checkpointCounter = addSaturated(checkpointCounter, 1);
        Log::info("CheckPointCounter" + std::to_string(checkpointCounter));
        engine().destroy(&through);
    }
}

}  // namespace game
