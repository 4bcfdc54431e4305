// The engine keeps its objects and their handles' tokens in storage of its
// own, reused as objects come and go: a handle must never mistake a new
// object in an old one's place for the one it pointed at.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/PageMemory.h"
#include "platform/core/SlotPool.h"

using namespace platform;

namespace {

TEST(ObjectStorage, AHandleToADestroyedObjectStaysEmptyWhenANewObjectTakesItsPlace) {
    Engine engine;
    std::vector<Ref<SceneObject>> gone;
    std::set<const SceneObject*> goneAt;
    for (int i = 0; i < 300; ++i) {  // more than one block of storage
        SceneObject& o = engine.createObject("Old" + std::to_string(i));
        gone.emplace_back(o);
        goneAt.insert(&o);
        engine.destroy(&o);
    }
    engine.step(1.f / 60);
    std::vector<Ref<SceneObject>> fresh;
    int reusedPlaces = 0;
    for (int i = 0; i < 300; ++i) {
        SceneObject& o = engine.createObject("New" + std::to_string(i));
        reusedPlaces += goneAt.count(&o) ? 1 : 0;
        fresh.emplace_back(o);
    }
    EXPECT_GT(reusedPlaces, 0) << "freed places serve new objects";
    for (const auto& r : gone) EXPECT_EQ(r.get(), nullptr);
    std::set<const SceneObject*> distinct;
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(fresh[static_cast<size_t>(i)].get(), nullptr);
        EXPECT_EQ(fresh[static_cast<size_t>(i)]->name(), "New" + std::to_string(i));
        distinct.insert(fresh[static_cast<size_t>(i)].get());
    }
    EXPECT_EQ(distinct.size(), 300u);
    EXPECT_EQ(engine.find("New299"), fresh.back().get());
}

TEST(ObjectStorage, TokensLetGoByEveryHandleServeNewObjectsAndHeldOnesDoNot) {
    Engine engine;
    SceneObject& held = engine.createObject("Held");
    SceneObject& dropped = engine.createObject("Dropped");
    Ref<SceneObject> keep(held);
    LifeToken* heldToken = held.lifeToken();
    LifeToken* droppedToken = dropped.lifeToken();
    engine.destroy(&held);
    engine.destroy(&dropped);
    engine.step(1.f / 60);
    std::vector<SceneObject*> next;
    for (int i = 0; i < 4; ++i) next.push_back(&engine.createObject("Next"));
    bool droppedTokenReused = false;
    for (SceneObject* o : next) {
        EXPECT_NE(o->lifeToken(), heldToken);
        droppedTokenReused = droppedTokenReused || o->lifeToken() == droppedToken;
        EXPECT_FALSE(o->isDestroyed());
    }
    EXPECT_TRUE(droppedTokenReused);
    EXPECT_EQ(keep.get(), nullptr);
    EXPECT_TRUE(heldToken->refs == 1 && !heldToken->alive);
}

TEST(ObjectStorage, HandlesOutliveTheEngineThatMadeTheirObjects) {
    // Static fields of the game keep handles past a scene's engine; they
    // read empty and let go later without touching freed memory.
    std::vector<Ref<SceneObject>> outliving;
    Ref<Transform> outlivingTransform;
    {
        Engine engine;
        for (int i = 0; i < 600; ++i) outliving.emplace_back(engine.createObject("Soldier"));
        outlivingTransform = &outliving.front()->transform();
        SceneObject& parent = engine.createObject("Squad");
        engine.createObject("Member", &parent);
        engine.runFrames(2);
    }
    for (const auto& r : outliving) EXPECT_EQ(r.get(), nullptr);
    EXPECT_FALSE(outlivingTransform);
    Ref<SceneObject> copy = outliving[300];
    EXPECT_EQ(copy.get(), nullptr);
    outliving.clear();  // the last holders free the storage
    copy = nullptr;
    outlivingTransform = nullptr;
}

TEST(ObjectStorage, EnginesOneAfterAnotherEachTearDownTheirOwnObjects) {
    for (int round = 0; round < 3; ++round) {
        auto engine = std::make_unique<Engine>();
        for (int i = 0; i < 200; ++i) {
            SceneObject& o = engine->createObject(i % 2 ? "Hips" : "Soldier(Clone)");
            if (i % 3 == 0) engine->createObject("Bone", &o);
            o.setTag("Enemy");
        }
        engine->createTemplate("Prefab");
        engine->step(1.f / 60);
        EXPECT_EQ(engine->objectCount(), 267u);
        EXPECT_EQ(engine->findAllWithTag("Enemy").size(), 200u);
        engine.reset();
    }
}

// What a frame reads of a bone lies in one cache line of every object,
// whether its place came from the heap's first blocks or from huge pages
// (a crowd's thousands of objects), templates and children included.
TEST(ObjectStorage, EveryObjectKeepsWhatAFrameReadsOfItsTransformInOneCacheLine) {
    constexpr uintptr_t kLine = 64;
    Engine engine;
    const size_t objects = 2 * page_memory::kHugePage / sizeof(SceneObject);
    std::vector<SceneObject*> made{&engine.createTemplate("Prefab")};
    for (size_t i = 1; i < objects; ++i)
        made.push_back(&engine.createObject("Bone", i % 4 ? made[i - 1] : nullptr));
    for (size_t i = 0; i < made.size(); ++i) {
        const auto at = reinterpret_cast<uintptr_t>(&made[i]->transform());
        ASSERT_EQ((at + Transform::frameFieldsBegin()) / kLine, (at + Transform::frameFieldsEnd() - 1) / kLine)
            << "object " << i;
    }
}

// A pool past a huge page's worth grows by blocks of huge pages: every
// place still holds what was made in it, and released places serve again.
TEST(ObjectStorage, APoolGrownPastAHugePageKeepsEveryPlaceAndReusesReleasedOnes) {
    struct Cell {
        explicit Cell(uint64_t id) : id(id) {}
        uint64_t id;
        char payload[56] = {};
    };
    SlotPool<Cell, 256> pool;
    constexpr uint64_t kCells = 3 * page_memory::kHugePage / sizeof(Cell);  // some heap blocks, then page blocks
    std::vector<Cell*> cells;
    for (uint64_t i = 0; i < kCells; ++i) {
        cells.push_back(&pool.make(i));
        cells.back()->payload[i % 56] = static_cast<char>(i);
    }
    std::set<Cell*> distinct(cells.begin(), cells.end());
    ASSERT_EQ(distinct.size(), kCells);
    for (uint64_t i = 0; i < kCells; ++i) {
        ASSERT_EQ(cells[i]->id, i);
        ASSERT_EQ(cells[i]->payload[i % 56], static_cast<char>(i));
    }
    std::set<Cell*> released;
    for (uint64_t i = 0; i < kCells; i += 3) {
        released.insert(cells[i]);
        pool.release(*cells[i]);
        cells[i] = nullptr;
    }
    EXPECT_EQ(pool.liveCount(), kCells - released.size());
    for (size_t i = 0; i < released.size(); ++i) EXPECT_TRUE(released.count(&pool.make(kCells + i))) << i;
    for (uint64_t i = 0; i < kCells; ++i) {
        if (cells[i]) {
            EXPECT_EQ(cells[i]->id, i);
        }
    }
    for (Cell* c : distinct) pool.release(*c);
    EXPECT_EQ(pool.liveCount(), 0u);
}

// A pool reuses places the heap allocator never sees freed: the sanitizer
// build marks them unreadable, so a stale raw pointer into the object
// storage is caught there as it would be on the heap.
TEST(ObjectStorageDeathTest, TheSanitizerBuildStopsAReadOfADestroyedObject) {
#ifndef SNIPER_ADDRESS_SANITIZER
    GTEST_SKIP() << "only the AddressSanitizer build marks free places";
#else
    EXPECT_DEATH(
        {
            Engine engine;
            SceneObject* stale = &engine.createObject("Gone");
            engine.createObject("Stays");  // the storage outlives the read
            engine.destroy(stale);
            engine.step(1.f / 60);
            volatile bool active = stale->activeSelf();
            (void)active;
        },
        "use-after-poison");
#endif
}

// A huge-page block given back serves the next take, so an engine made
// after another reuses the memory the last one faulted in; past the kept
// limit blocks go back to the system, and every block taken is distinct,
// aligned and whole.
TEST(ObjectStorage, HugePageBlocksGivenBackServeTheNextTakesUpToTheKeptLimit) {
    page_memory::Block first = page_memory::take(page_memory::kHugePage);
    if (!first.mapped) {
        page_memory::give(first, page_memory::kHugePage);
        GTEST_SKIP() << "blocks come from the heap in this build";
    }
    first.bytes[page_memory::kHugePage - 1] = std::byte{7};
    page_memory::give(first, page_memory::kHugePage);
    page_memory::Block again = page_memory::take(page_memory::kHugePage);
    EXPECT_EQ(again.bytes, first.bytes);
    EXPECT_TRUE(again.mapped);

    std::vector<page_memory::Block> blocks{again};
    for (size_t i = 0; i < page_memory::kKeptBlocks + 3; ++i) blocks.push_back(page_memory::take(page_memory::kHugePage));
    std::set<std::byte*> distinct;
    for (const auto& b : blocks) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.bytes) % page_memory::kHugePage, 0u);
        b.bytes[0] = b.bytes[page_memory::kHugePage - 1] = std::byte{1};
        distinct.insert(b.bytes);
    }
    EXPECT_EQ(distinct.size(), blocks.size());
    for (const auto& b : blocks) page_memory::give(b, page_memory::kHugePage);
    EXPECT_EQ(page_memory::keptBlocks(), page_memory::kKeptBlocks);

    std::vector<page_memory::Block> reused;
    for (size_t i = 0; i < page_memory::kKeptBlocks; ++i) reused.push_back(page_memory::take(page_memory::kHugePage));
    EXPECT_EQ(page_memory::keptBlocks(), 0u);
    for (const auto& b : reused) {
        EXPECT_TRUE(distinct.count(b.bytes));
        page_memory::give(b, page_memory::kHugePage);
    }
}

}  // namespace
