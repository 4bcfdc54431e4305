/*
 * Builds a compound shape whose child sizes sit in an array parallel to Bullet's child list, and
 * refits its local bounds from that array. Adding a child appends to both, so index j means the
 * same child in each. A size is noted once, when the child is added, so a shape resized afterwards
 * needs its compound built again.
 */
#include "platform/physics/BodyCompound.h"

namespace platform::bullet {

void BodyCompound::addChild(const btTransform& pose, btCollisionShape* shape) {
    ChildSize size;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3& half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin();
        size = {half.x(), half.y(), half.z(), shape->getMargin()};
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        size.margin = shape->getMargin();
    }
    addChildShape(pose, shape);
    // Pushed for other shapes too, as zeros, to keep the indices in step.
    sizes_.push_back(size);
}

// The same steps as Bullet's for each child (btBoxShape and btSphereShape
// bound themselves so), in the same order, so the result is the same.
void BodyCompound::recalculateBoundsFromSizes() {
    if (sizes_.size() != static_cast<size_t>(m_children.size())) {
        recalculateLocalAabb();  // a child came some other way: no size for it
        return;
    }
    // Inverted start, so the first child sets both ends; a compound without children keeps these
    // inverted bounds.
    m_localAabbMin = btVector3(btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT));
    m_localAabbMax = btVector3(btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT));
    for (int j = 0; j < m_children.size(); ++j) {
        const btCompoundShapeChild& child = m_children[j];
        const ChildSize& size = sizes_[static_cast<size_t>(j)];
        btVector3 lo, hi;
        if (child.m_childShapeType == BOX_SHAPE_PROXYTYPE) {
            btTransformAabb(btVector3(size.halfX, size.halfY, size.halfZ), size.margin, child.m_transform, lo, hi);
        } else if (child.m_childShapeType == SPHERE_SHAPE_PROXYTYPE) {
            // A sphere ignores rotation: radius 0.2 at x = 1 spans 0.8 to 1.2.
            const btVector3 extent(size.margin, size.margin, size.margin);
            lo = child.m_transform.getOrigin() - extent;
            hi = child.m_transform.getOrigin() + extent;
        } else {
            child.m_childShape->getAabb(child.m_transform, lo, hi);
        }
        for (int i = 0; i < 3; ++i) {
            if (m_localAabbMin[i] > lo[i]) m_localAabbMin[i] = lo[i];
            if (m_localAabbMax[i] < hi[i]) m_localAabbMax[i] = hi[i];
        }
    }
}

}  // namespace platform::bullet
