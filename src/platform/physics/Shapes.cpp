// Building Bullet shapes from our colliders and placing them in the world.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Terrain.h"

namespace platform::bullet {

namespace {

// Below this a radius or size counts as none: the collider leaves physics.
constexpr float kDegenerate = 1e-6f;
// Bullet's default margin, kept smaller than thin boxes so they stay boxes.
constexpr float kMaxBoxMargin = 0.04f;

float maxOf(float a, float b) { return a > b ? a : b; }

// Fabs lets a mirrored (negative) scale still give a box. Null comes back only when all three half
// extents are negligible, so a box that is flat along one axis still gets a shape.
std::unique_ptr<btCollisionShape> boxShape(const ColliderShape& s, Vec3 scale) {
    Vec3 half = Vec3::scale(s.size, scale) * 0.5f;
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    float smallest = std::min({half.x, half.y, half.z});
    if (maxOf(half.x, maxOf(half.y, half.z)) <= kDegenerate) return nullptr;
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // The margin is a tenth of the smallest half extent, capped at kMaxBoxMargin. A wall 0.1 thick
    // has a half extent of 0.05 and gets 0.005; the cap takes over from a half extent of 0.4.
    box->setMargin(std::min(kMaxBoxMargin, 0.1f * smallest));
    return box;
}

std::unique_ptr<btCollisionShape> sphereShape(const ColliderShape& s, Vec3 scale) {
    // A sphere cannot stretch, so the largest scale component sets its size: radius 0.5 under
    // scale (1, 3, 2) becomes 1.5.
    float r = s.radius * maxOf(scale.x, maxOf(scale.y, scale.z));
    if (r <= kDegenerate) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> capsuleShape(const ColliderShape& s, Vec3 scale) {
    int axis = std::clamp(s.direction, 0, 2);
    // The radius follows the larger scale of the two axes across the capsule; the scale along its
    // axis affects only the length.
    float across = axis == 0 ? maxOf(scale.y, scale.z) : axis == 1 ? maxOf(scale.x, scale.z) : maxOf(scale.x, scale.y);
    float r = s.radius * across;
    if (r <= kDegenerate) return nullptr;
    // Bullet's capsule height leaves out the round caps, while ours spans tip to tip. Height 2
    // with radius 0.5 leaves a cylinder of 1; a height below the diameter leaves 0, which is a
    // sphere.
    float cylinder = std::max(0.f, s.height * scale[axis] - 2.f * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

// Bullet keeps a pointer to the samples and does not copy them, so they live in
// `state.heightData`. That vector must neither go away nor be resized while the shape is in use.
std::unique_ptr<btCollisionShape> heightfieldShape(ColliderState& state, const Terrain& terrain) {
    int res = std::max(terrain.resolution, 2);
    state.heightData.assign(static_cast<size_t>(res) * static_cast<size_t>(res), 0.f);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            state.heightData[static_cast<size_t>(z * res + x)] = terrain.heightSample(x, z);
    // Heights stay 0..1 in the data; the y scaling lifts them to metres.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, state.heightData.data(), 0.f, 1.f, 1, false);
    // Bullet spaces the samples one unit apart, so x and z are scaled by size / (res - 1): 1000 m
    // at resolution 513 puts them about 1.95 m apart. The y scale has a tiny floor, so a terrain
    // of zero height does not get a zero scale.
    float cell = 1.f / static_cast<float>(res - 1);
    shape->setLocalScaling(btVector3(terrain.size.x * cell, std::max(terrain.size.y, kDegenerate), terrain.size.z * cell));
    shape->buildAccelerator();
    return shape;
}

}  // namespace

// Rotations are compared by matrix rows, not quaternions, because q and -q are the same rotation
// but differ in every component.
bool nearlySame(const btTransform& a, const btTransform& b) {
    constexpr float tol2 = kPoseTolerance * kPoseTolerance;
    if ((a.getOrigin() - b.getOrigin()).length2() > tol2) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > tol2) return false;
    return true;
}

btTransform poseOf(const Transform& t) { return toBt(t.position(), t.rotation()); }

// The collider's pose in its body's frame. On the body's own object only the scaled centre
// matters; below it the links' local values are composed, so the body's world position never
// enters the result.
btTransform childLocalPose(const ColliderState& cs, const BodyState& bs) {
    const Transform& t = *cs.transform;
    const ColliderShape shape = cs.collider->shape();
    if (&t == bs.transform) {
        Vec3 scaled = Vec3::scale(shape.center, t.lossyScale());
        return btTransform(btQuaternion::getIdentity(), toBt(scaled));
    }
    BodyChain chain;
    if (chain.collect(t, *bs.transform)) return chain.place(*bs.transform, shape).pose;
    // Reached when the body is not among the collider's ancestors or the chain has more than
    // kMaxLinks links; the pose then comes from the two world poses.
    return poseOf(*bs.transform).inverseTimes(shapeWorldPose(t, shape));
}

// Fills links_ from the collider's transform (index 0) up to the body's direct child; the body
// itself is left out. On false the links gathered so far are incomplete and must not be used. It
// is also false when `t` is the body.
bool BodyChain::collect(const Transform& t, const Transform& body) {
    count_ = 0;
    for (const Transform* link = &t; link != &body; link = link->parent()) {
        if (!link || count_ == kMaxLinks) return false;
        links_[count_++] = link;
    }
    return count_ > 0;
}

// Sums the versions of the collected links only, without the body's own. The unsigned sum may wrap
// around.
uint32_t BodyChain::version() const {
    uint32_t sum = 0;
    for (int i = 0; i < count_; ++i) sum += links_[i]->poseVersion();
    return sum;
}

// Transforms sit a scene object apart, often a power of two: the address is
// mixed before it picks a slot.
size_t LinkPoseMemo::slotOf(const Transform& link) {
    // The multiplication carries the address's low bits upwards, so the slot is taken from the top
    // kSlotBits bits, which also keeps it below 2^kSlotBits.
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&link)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> (64 - kSlotBits));
}

// Each link has exactly one possible slot. An entry counts only if pass, link and body all match,
// so a change of pass_ drops every old entry without clearing the table.
const LinkPoseMemo::Pose* LinkPoseMemo::find(const Transform& link, const Transform& body) const {
    const Entry& e = entries_[slotOf(link)];
    return e.pass == pass_ && e.link == &link && e.body == &body ? &e.pose : nullptr;
}

// Overwrites whatever held the slot. Losing an entry costs only a recomputation, but a pointer
// from find() may now show another link's pose, which is why place() copies the pose before it
// keeps any.
void LinkPoseMemo::keep(const Transform& link, const Transform& body, const Pose& pose) {
    entries_[slotOf(link)] = {&link, &body, pass_, pose};
}

// Each step as Transform's own refresh takes it (position from the parent's
// rotation and lossy scale, rotation normalised, scale multiplied), from the
// body's frame, or from the nearest link already composed, down.
BodyChain::Placed BodyChain::place(const Transform& body, const ColliderShape& shape, LinkPoseMemo* memo) const {
    const LinkPoseMemo::Pose* known = nullptr;
    // Index of the first link still to compose. In a chain of three, a known link 1 leaves only
    // link 0; a known link 0 gives -1 and the loop below is skipped.
    int next = count_ - 1;
    if (memo)
        for (int i = 0; i < count_ && !known; ++i)
            if ((known = memo->find(*links_[i], body))) next = i - 1;
    // The body's own scale is read only when no link of the chain is known.
    LinkPoseMemo::Pose pose = known ? *known : LinkPoseMemo::Pose{{}, Quat::identity(), body.lossyScale()};
    for (int i = next; i >= 0; --i) {
        const Transform& link = *links_[i];
        // Position has to come first: it needs the parent's rotation and scale, which the next two
        // lines replace with this link's. Under a parent scale of 2, a local x of 1 lands 2 away.
        pose.position = pose.position + pose.rotation * Vec3::scale(pose.scale, link.localPosition());
        pose.rotation = (pose.rotation * link.localRotation()).normalized();
        pose.scale = Vec3::scale(pose.scale, link.localScale());
        if (memo) memo->keep(link, body, pose);
    }
    return {toBt(pose.position + pose.rotation * Vec3::scale(shape.center, pose.scale), pose.rotation), pose.scale};
}

// Null means the collider has no usable shape: kind None, a negligible size, or a heightfield
// whose collider is not a Terrain. Heightfields ignore `applied.scale` and use the terrain's own
// size.
std::unique_ptr<btCollisionShape> buildShape(ColliderState& state, const AppliedShape& applied) {
    const ColliderShape& s = applied.shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box: return boxShape(s, applied.scale);
        case ColliderShape::Kind::Sphere: return sphereShape(s, applied.scale);
        case ColliderShape::Kind::Capsule: return capsuleShape(s, applied.scale);
        case ColliderShape::Kind::Heightfield: {
            auto* terrain = dynamic_cast<const Terrain*>(state.collider);
            return terrain ? heightfieldShape(state, *terrain) : nullptr;
        }
        case ColliderShape::Kind::None: break;
    }
    return nullptr;
}

btTransform colliderWorldPose(const Collider& c) { return colliderWorldPose(c, c.shape()); }

btTransform colliderWorldPose(const Collider& c, const ColliderShape& s) { return shapeWorldPose(c.transform(), s); }

btTransform shapeWorldPose(const Transform& t, const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Heightfield) {
        // Bullet centres a heightfield on its bounds; ours starts at the corner.
        Vec3 corner = t.position();
        // The object's rotation and scale are left out, so a terrain stays aligned to the world
        // axes. With size (100, 20, 100) at the origin, the centre is (50, 10, 50).
        return toBt(corner + Vec3{s.size.x * 0.5f, s.size.y * 0.5f, s.size.z * 0.5f}, Quat::identity());
    }
    Quat rot = t.rotation();
    return toBt(t.position() + rot * Vec3::scale(s.center, t.lossyScale()), rot);
}

}  // namespace platform::bullet
