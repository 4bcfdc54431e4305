/*
 * Registers colliders with the physics world while they are enabled and answers geometric
 * questions about them. Each primitive reports only its local, unscaled shape; worldShapeOf
 * combines that with the current transform, and bounds and closestPoint compute their answers from
 * the result. These two never consult Bullet, so they also work for a collider that is not
 * registered and see a moved transform at once. Terrain is handled apart, from its height samples.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Terrain.h"

namespace platform {

namespace {

// A primitive collider's shape placed in the world.
struct WorldShape {
    ColliderShape::Kind kind = ColliderShape::Kind::None;
    Vec3 center{};
    Quat rotation{};
    Vec3 half{};              // box
    float radius = 0;         // sphere, capsule
    Vec3 segmentA{}, segmentB{};  // capsule axis ends (cap centres)
};

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Sizes stay zero for terrain and for shapes of kind None; only the centre and rotation are filled
// in.
WorldShape worldShapeOf(const Collider& c) {
    ColliderShape s = c.shape();
    const Transform& t = c.transform();
    Vec3 scale = t.lossyScale();
    WorldShape w;
    w.kind = s.kind;
    w.rotation = t.rotation();
    // Scale applies before rotation and keeps its sign, so a mirrored object mirrors its centre
    // offset too.
    w.center = t.position() + w.rotation * Vec3::scale(s.center, scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = Vec3::scale(s.size, scale) * 0.5f;
            // Negative scale must not leave negative halves: closestPoint clamps to -half..half,
            // and std::clamp needs the lower limit first.
            w.half = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, -3, 2) becomes 1.5.
            w.radius = std::max(0.f, s.radius * std::max(maxAbs(scale.x, scale.y), std::fabs(scale.z)));
            break;
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float across = axis == 0 ? maxAbs(scale.y, scale.z) : axis == 1 ? maxAbs(scale.x, scale.z) : maxAbs(scale.x, scale.y);
            w.radius = std::max(0.f, s.radius * across);
            // The height includes both caps, so the radius comes off each half. Height 2 and
            // radius 0.5 along y at scale (2, 1, 1) give radius 1 and a half segment of 0: the
            // capsule becomes a sphere.
            float halfSegment = std::max(0.f, s.height * std::fabs(scale[axis]) * 0.5f - w.radius);
            Vec3 localAxis = axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward();
            Vec3 dir = w.rotation * localAxis;
            w.segmentA = w.center - dir * halfSegment;
            w.segmentB = w.center + dir * halfSegment;
            break;
        }
        default: break;
    }
    return w;
}

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = ab.sqrLength();
    // Coinciding ends, as in a capsule shrunk to a sphere, would divide by zero below.
    if (len2 <= 1e-12f) return a;
    float t = std::clamp(Vec3::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

Vec3 towards(Vec3 from, Vec3 p, float radius) {
    Vec3 d = p - from;
    float len = d.length();
    // Points inside come back unchanged. This also covers a zero length, as the radius is never
    // negative here.
    if (len <= radius) return p;
    return from + d * (radius / len);
}

}  // namespace

Collider::~Collider() {
    // A collider destroyed while registered must leave the world, whose state for it holds a raw
    // pointer back.
    if (world_) world_->removeCollider(*this);
}

void Collider::describe(Fields& f) { f.field("isTrigger", isTrigger); }

void Collider::onEnable() {
    if (auto* w = engine().findSystem<PhysicsWorld>()) w->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // When registered, the recorded body is the answer, even if null; otherwise the nearest active
    // body is searched for, from this object upwards.
    if (state_) return state_->body ? state_->body->body : nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (RigidBody* b : t->object().getComponents<RigidBody>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

Bounds Collider::bounds() const {
    WorldShape w = worldShapeOf(*this);
    switch (w.kind) {
        case ColliderShape::Kind::Box: {
            // The rotated box's extent along each world axis.
            Vec3 ax = w.rotation * Vec3{w.half.x, 0, 0};
            Vec3 ay = w.rotation * Vec3{0, w.half.y, 0};
            Vec3 az = w.rotation * Vec3{0, 0, w.half.z};
            // Summing absolute parts reaches the farthest corner: halves of 0.5 turned 45 degrees
            // about y give 0.354 + 0.354 = 0.707 along x and z.
            Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                   std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
            return {w.center, e};
        }
        case ColliderShape::Kind::Sphere: return {w.center, Vec3::one() * w.radius};
        case ColliderShape::Kind::Capsule: {
            Vec3 d = w.segmentB - w.segmentA;
            Vec3 e{std::fabs(d.x) * 0.5f + w.radius, std::fabs(d.y) * 0.5f + w.radius, std::fabs(d.z) * 0.5f + w.radius};
            return {(w.segmentA + w.segmentB) * 0.5f, e};
        }
        case ColliderShape::Kind::Heightfield: {
            auto* terrain = dynamic_cast<const Terrain*>(this);
            Vec3 corner = transform().position();
            // Starting inverted lets the first sample between 0 and 1 set both limits.
            float lo = 1.f, hi = 0.f;
            int res = std::max(terrain->resolution, 2);
            for (int z = 0; z < res; ++z)
                for (int x = 0; x < res; ++x) {
                    float h = terrain->heightSample(x, z);
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            // Samples are fractions of size.y: 0.25 to 0.75 with a size of 100 spans 25 to 75
            // above the corner. The object's rotation and scale play no part.
            Vec3 mn = corner + Vec3{0, lo * terrain->size.y, 0};
            Vec3 mx = corner + Vec3{terrain->size.x, hi * terrain->size.y, terrain->size.z};
            return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
        }
        case ColliderShape::Kind::None: break;
    }
    return {w.center, {}};
}

Vec3 Collider::closestPoint(Vec3 p) const {
    WorldShape w = worldShapeOf(*this);
    switch (w.kind) {
        case ColliderShape::Kind::Box: {
            // Only the rotation is undone, because the half sizes already include the scale.
            Vec3 local = w.rotation.inverse() * (p - w.center);
            Vec3 clamped{std::clamp(local.x, -w.half.x, w.half.x), std::clamp(local.y, -w.half.y, w.half.y),
                         std::clamp(local.z, -w.half.z, w.half.z)};
            return w.center + w.rotation * clamped;
        }
        case ColliderShape::Kind::Sphere: return towards(w.center, p, w.radius);
        case ColliderShape::Kind::Capsule: return towards(closestOnSegment(w.segmentA, w.segmentB, p), p, w.radius);
        // Terrain gets the nearest point of its bounding box, not of its surface; a shape of kind
        // None gives its centre.
        default: {
            Bounds b = bounds();
            Vec3 mn = b.min(), mx = b.max();
            return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y), std::clamp(p.z, mn.z, mx.z)};
        }
    }
}

// ---- primitives

void BoxCollider::describe(Fields& f) {
    // The base call adds the trigger flag to the described fields.
    Collider::describe(f);
    f.field("size", size).field("center", center);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void SphereCollider::describe(Fields& f) {
    Collider::describe(f);
    f.field("radius", radius).field("center", center);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void CapsuleCollider::describe(Fields& f) {
    Collider::describe(f);
    f.field("radius", radius).field("height", height).field("direction", direction).field("center", center);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // Axis index: 0 is x, 1 is y, 2 is z. It is passed on unchecked; worldShapeOf clamps it to
    // that range.
    s.direction = direction;
    return s;
}

}  // namespace platform
