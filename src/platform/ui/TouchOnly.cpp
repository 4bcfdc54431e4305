/*
 * Climbs from the object through its parents and stops at the first enabled mark; a disabled mark
 * does not end the search.
 */
#include "platform/ui/TouchOnly.h"

#include "platform/core/SceneObject.h"

namespace platform {

bool TouchOnly::marks(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (TouchOnly* mark : t->object().getComponents<TouchOnly>())
            if (mark->enabled()) return true;
    return false;
}

}  // namespace platform
