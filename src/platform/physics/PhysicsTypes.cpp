/*
 * Box tests for bounds, and shortcuts from a hit or collision report to its object and transform,
 * null when the report holds none.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {

bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes that share just a face count as intersecting: x ranges 0 to 1 and 1 to 2 pass.
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

Transform* Collision::transform() const { return object ? &object->transform() : nullptr; }

}  // namespace platform
