/*
 * Enters four component types into whichever registry the caller passes, each under a fixed name
 * from which the type can be looked up.
 */
#include "platform/kit/Register.h"

#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/kit/HitReceiver.h"
#include "platform/kit/KitBullet.h"

namespace platform {

void registerKitComponents(ComponentRegistry& registry) {
    registry.add<FirstPersonController>("FirstPersonController");
    registry.add<FirstPersonInput>("FirstPersonInput");
    registry.add<KitBullet>("KitBullet");
    registry.add<HitReceiver>("HitReceiver");
}

}  // namespace platform
