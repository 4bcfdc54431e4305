// Components live side by side in storage of the engine's own: a place a
// component left serves the next of its size, no two live ones overlap,
// and any component, over-aligned or large, gets memory fit for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/AddressSanitizer.h"
#include "platform/core/ComponentMemory.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

bool aligned(const void* p, size_t to) { return reinterpret_cast<uintptr_t>(p) % to == 0; }

TEST(ComponentMemory, APlaceGivenBackServesTheNextOfItsSizeAndLivePlacesNeverOverlap) {
    struct Span {
        std::byte* at;
        size_t size;
    };
    std::vector<Span> live;
    for (size_t size : {8u, 24u, 48u, 200u, 1000u, 2048u, 2049u, 9000u}) {
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<std::byte*>(component_memory::take(size));
            ASSERT_TRUE(aligned(p, __STDCPP_DEFAULT_NEW_ALIGNMENT__)) << size;
            std::memset(p, 0x5a, size);  // the whole of it is ours
            live.push_back({p, size});
        }
    }
    std::sort(live.begin(), live.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
    for (size_t i = 1; i < live.size(); ++i)
        ASSERT_LE(live[i - 1].at + live[i - 1].size, live[i].at) << "two live places overlap";

    // The newest place given back of a size is the next one taken of it.
    void* a = component_memory::take(48);
    void* b = component_memory::take(48);
    component_memory::give(a, 48);
    component_memory::give(b, 48);
#ifndef SNIPER_ADDRESS_SANITIZER
    EXPECT_EQ(component_memory::take(48), b);
    EXPECT_EQ(component_memory::take(48), a);
#else
    component_memory::give(component_memory::take(48), 48);
#endif
    for (const Span& s : live) component_memory::give(s.at, s.size);
}

struct alignas(64) WideComponent : Component {
    float lanes[16] = {};
};
struct SmallComponent : Component {
    int value = 7;
};

// A component type aligned wider than the heap gets its alignment, and the
// engine makes and ends components of every size through the storage.
TEST(ComponentMemory, ComponentsOfAnyAlignmentAndSizeAreMadeAndEndedWhole) {
    Engine engine;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = engine.createObject("Holder");
        auto* wide = o.addComponent<WideComponent>();
        auto* small = o.addComponent<SmallComponent>();
        ASSERT_TRUE(aligned(wide, 64));
        wide->lanes[15] = static_cast<float>(i);
        EXPECT_EQ(small->value, 7);
        objects.push_back(&o);
    }
    engine.step(1.f / 60);
    for (size_t i = 0; i < objects.size(); i += 2) engine.destroy(objects[i]);
    engine.step(1.f / 60);
    for (int i = 0; i < 100; ++i) {
        auto* wide = engine.createObject("Again").addComponent<WideComponent>();
        ASSERT_TRUE(aligned(wide, 64));
        EXPECT_EQ(wide->lanes[0], 0.f);
    }
    for (size_t i = 1; i < objects.size(); i += 2)
        EXPECT_EQ(objects[i]->getComponent<WideComponent>()->lanes[15], static_cast<float>(i));
}

}  // namespace
