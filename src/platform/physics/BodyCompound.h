// The compound shape of a body with several colliders (a soldier's hit
// boxes). When its children move it takes its bounds from the sizes of its
// box and sphere children, kept beside it, instead of asking each child shape:
// in a crowd every hit box moves every step, and each shape asked is two
// more cache lines. The bounds are Bullet's own, bit for bit.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace platform::bullet {

class BodyCompound : public btCompoundShape {
public:
    explicit BodyCompound(int childCapacity) : btCompoundShape(false, childCapacity) {}

    // As addChildShape, noting the size of a box or a sphere.
    void addChild(const btTransform& pose, btCollisionShape* shape);
    // As recalculateLocalAabb, from the noted sizes.
    void recalculateBoundsFromSizes();
    const btVector3& localBoundsMin() const { return m_localAabbMin; }
    const btVector3& localBoundsMax() const { return m_localAabbMax; }

private:
    // A box's half extents without its margin, and the margin; a sphere's
    // margin is its radius. Other shapes are asked.
    struct ChildSize {
        btScalar halfX = 0, halfY = 0, halfZ = 0, margin = 0;
    };
    std::vector<ChildSize> sizes_;
};

}  // namespace platform::bullet
