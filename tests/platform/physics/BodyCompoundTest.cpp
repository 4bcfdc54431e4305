// A body's compound takes its bounds from the sizes it noted for its box and
// sphere children; after any move of its children they must be Bullet's own
// bounds bit for bit, or a crowd's broadphase (and every state hash) drifts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/BodyCompound.h"

using platform::bullet::BodyCompound;

namespace {

// Compares representations, not values: 0.f and -0.f count as different here though == calls them
// equal. Only x, y and z are compared, since the fourth float of a btVector3 is no part of the
// bounds.
bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

btTransform randomPose(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    // The shift puts w between 0.5 and 2.5, so the length is at least 0.5 and normalize() never
    // divides by something near zero. The order in which arguments are evaluated is unspecified,
    // so another compiler may build other poses from the same seed.
    btQuaternion q(unit(rng), unit(rng), unit(rng), unit(rng) + 1.5f);
    q.normalize();
    return btTransform(q, btVector3(3.f * unit(rng), 3.f * unit(rng), 3.f * unit(rng)));
}

TEST(BodyCompound, BoundsFromNotedSizesAreBulletsOwnAfterEveryMove) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<btCollisionShape>> shapes;
    };
    auto box = [](float x, float y, float z, float margin) {
        auto b = std::make_shared<btBoxShape>(btVector3(x, y, z));
        // Bullet keeps the outer half extents when the margin changes and shrinks the inner box
        // instead: 0.1 with a margin of 0.01 leaves a core of 0.09.
        b->setMargin(margin);
        return std::shared_ptr<btCollisionShape>(b);
    };
    auto sphere = [](float r) { return std::shared_ptr<btCollisionShape>(std::make_shared<btSphereShape>(r)); };
    const std::vector<Case> cases = {
        {"a soldier's hit boxes and head",
         {box(0.1f, 0.4f, 0.1f, 0.01f), box(0.1f, 0.4f, 0.1f, 0.01f), box(0.2f, 0.3f, 0.12f, 0.012f), sphere(0.12f),
          box(0.06f, 0.3f, 0.06f, 0.006f), box(0.06f, 0.3f, 0.06f, 0.006f)}},
        {"a thin plate and a large crate", {box(2.f, 0.005f, 1.f, 0.0005f), box(1.5f, 1.5f, 1.5f, 0.04f)}},
        {"spheres only", {sphere(0.5f), sphere(0.031f)}},
        {"a capsule, asked as Bullet asks it", {std::make_shared<btCapsuleShape>(0.3f, 1.2f), box(0.2f, 0.2f, 0.2f, 0.02f)}},
        {"one box", {box(0.25f, 0.5f, 0.75f, 0.025f)}},
    };
    // One generator serves all cases in turn, so adding a case or child shifts the poses of those
    // after it.
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        BodyCompound compound(static_cast<int>(c.shapes.size()));
        for (const auto& shape : c.shapes) compound.addChild(randomPose(rng), shape.get());
        for (int round = 0; round < 50; ++round) {
            // Passing false leaves the bounds stale, so the next call has to produce them by
            // itself.
            for (int i = 0; i < compound.getNumChildShapes(); ++i) compound.updateChildTransform(i, randomPose(rng), false);
            compound.recalculateBoundsFromSizes();
            // Copied by value, because recalculateLocalAabb() overwrites the same bounds with
            // Bullet's result.
            const btVector3 lo = compound.localBoundsMin(), hi = compound.localBoundsMax();
            compound.recalculateLocalAabb();
            ASSERT_TRUE(sameBits(lo, compound.localBoundsMin()) && sameBits(hi, compound.localBoundsMax()))
                << c.what << ", round " << round;
        }
    }
    // A child given to Bullet's own addChildShape has no noted size: the
    // compound asks every child then.
    BodyCompound mixed(2);
    auto noted = box(0.3f, 0.1f, 0.2f, 0.01f), unnoted = box(0.5f, 0.5f, 0.05f, 0.005f);
    mixed.addChild(randomPose(rng), noted.get());
    mixed.addChildShape(randomPose(rng), unnoted.get());
    // Moves just the child without a noted size, so bounds that kept its old pose would show up
    // below.
    mixed.updateChildTransform(1, randomPose(rng), false);
    mixed.recalculateBoundsFromSizes();
    const btVector3 lo = mixed.localBoundsMin(), hi = mixed.localBoundsMax();
    mixed.recalculateLocalAabb();
    EXPECT_TRUE(sameBits(lo, mixed.localBoundsMin()) && sameBits(hi, mixed.localBoundsMax()));
}

}  // namespace
