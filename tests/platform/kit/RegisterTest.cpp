// The kit's component types under the names scene files use for them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Registry.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/kit/HitReceiver.h"
#include "platform/kit/KitBullet.h"
#include "platform/kit/Register.h"

namespace {

using namespace platform;

// The program registers its types at start-up, before any component is made
// (a type made first would be filed under its C++ name); do the same here.
const bool kRegistered = (registerKitComponents(), true);

TEST(RegisterKit, FilesEachTypeUnderItsSceneName) {
    ASSERT_TRUE(kRegistered);
    auto& registry = ComponentRegistry::instance();
    for (const char* name : {"FirstPersonController", "FirstPersonInput", "KitBullet", "HitReceiver"}) {
        SCOPED_TRACE(name);
        const ComponentType* type = registry.find(std::string_view(name));
        ASSERT_TRUE(type);
        ASSERT_TRUE(type->create);
        EXPECT_TRUE(type->create());
    }
    EXPECT_EQ(registry.find(typeid(KitBullet))->name, "KitBullet");
}

}  // namespace
