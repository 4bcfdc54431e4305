// Registers the first-person kit's component types under the names scene
// files use: FirstPersonController, FirstPersonInput, KitBullet, HitReceiver.
#pragma once

namespace platform {

void registerKitComponents();

}  // namespace platform
