/*
 * Enters four component types into the shared ComponentRegistry instance, which it fetches itself,
 * so the caller passes nothing and has no choice of registry.
 */
#include "platform/kit/RegisterKit.h"

#include "platform/core/Registry.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/kit/HitReceiver.h"
#include "platform/kit/KitBullet.h"

namespace platform {

void registerKitComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<FirstPersonController>("FirstPersonController");
    registry.add<FirstPersonInput>("FirstPersonInput");
    registry.add<KitBullet>("KitBullet");
    registry.add<HitReceiver>("HitReceiver");
}

}  // namespace platform
