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
        size_t alignment;
    };
    struct Kind {
        size_t size;
        size_t alignment;
    };
    constexpr size_t kOrdinary = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    // Sizes in and beyond the pooled range, of ordinary alignment and
    // aligned to a line or wider; places of each kind taken in turn, so
    // that each kind's run is cut between the others'.
    const Kind kinds[] = {{8, kOrdinary},    {24, kOrdinary},   {48, kOrdinary}, {200, kOrdinary}, {1000, kOrdinary},
                          {2048, kOrdinary}, {2049, kOrdinary}, {9000, kOrdinary}, {128, 64},      {64, 64},
                          {96, 32},          {1984, 64},        {256, 128},      {4096, 64}};
    std::vector<Span> live;
    for (int i = 0; i < 40; ++i) {
        for (const Kind& kind : kinds) {
            auto* p = static_cast<std::byte*>(component_memory::take(kind.size, kind.alignment));
            ASSERT_TRUE(aligned(p, kind.alignment)) << kind.size << " aligned to " << kind.alignment;
            std::memset(p, 0x5a, kind.size);  // the whole of it is ours
            live.push_back({p, kind.size, kind.alignment});
        }
    }
    std::sort(live.begin(), live.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
    for (size_t i = 1; i < live.size(); ++i)
        ASSERT_LE(live[i - 1].at + live[i - 1].size, live[i].at) << "two live places overlap";

    // The newest place given back of a size is the next one taken of it,
    // and a place of ordinary alignment never serves one on a line, nor
    // the other way round.
    for (size_t alignment : {kOrdinary, size_t{64}}) {
        const size_t otherAlignment = alignment == 64 ? kOrdinary : 64;
        void* a = component_memory::take(128, alignment);
        void* b = component_memory::take(128, alignment);
        component_memory::give(a, 128, alignment);
        component_memory::give(b, 128, alignment);
        void* other = component_memory::take(128, otherAlignment);
        void* first = component_memory::take(128, alignment);
        void* second = component_memory::take(128, alignment);
#ifndef SNIPER_ADDRESS_SANITIZER
        EXPECT_NE(other, a);
        EXPECT_NE(other, b);
        EXPECT_EQ(first, b);
        EXPECT_EQ(second, a);
#endif
        component_memory::give(other, 128, otherAlignment);
        component_memory::give(first, 128, alignment);
        component_memory::give(second, 128, alignment);
    }
    for (const Span& s : live) component_memory::give(s.at, s.size, s.alignment);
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
