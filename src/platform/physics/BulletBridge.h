// Inside the physics module only: the Bullet objects behind our components
// and the conversions between our math types and Bullet's. Game code never
// includes this header.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SlotPool.h"
#include "platform/physics/BodyCompound.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"

namespace platform {
class RigidBody;
class Terrain;
}

namespace platform::bullet {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

// Broadphase groups. Every object also carries kQuery in its mask so ray
// casts and sweeps (Bullet's default filter group) can reach it; which pairs
// may touch at all follows from the contact rules: a trigger needs a body on
// one side, a collision needs a dynamic body on one side.
enum Group : int {
    kQuery = 1 << 0,
    kStatic = 1 << 1,
    kDynamic = 1 << 2,
    kKinematic = 1 << 3,
    kTriggerAlone = 1 << 4,   // trigger with no body
    kTriggerOnBody = 1 << 5,  // trigger that moves with a body
    kCharacter = 1 << 6,
};
constexpr int kSolidGroups = kStatic | kDynamic | kKinematic | kCharacter;
constexpr int kTriggerGroups = kTriggerAlone | kTriggerOnBody;
int maskFor(int group);

struct BodyState;
struct ColliderState;

// The user pointer of every Bullet object we add: who owns it and which
// collider a compound child index stands for.
struct ObjectRecord {
    BodyState* body = nullptr;          // the compound body, or the body a trigger rides on
    ColliderState* collider = nullptr;  // the single collider of a standalone object
    ColliderState* colliderAt(int childIndex) const;
};

inline ObjectRecord* recordOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectRecord*>(o->getUserPointer()) : nullptr;
}

// Where a collider's shape lives in Bullet.
enum class Placement : uint8_t {
    None,        // degenerate shape: not in the world
    Child,       // a child of its body's compound shape
    Standalone,  // its own collision object (static, trigger, terrain, character)
};

// Which of the engine's own collider types a collider is, exactly: the sync
// then reads its authored shape without a virtual call. Other types
// (terrain, the character controller, anything derived) are asked.
enum class AuthoredKind : uint8_t { Other, Box, Sphere, Capsule };

// The shape parameters a collider's Bullet shape was built from.
struct AppliedShape {
    ColliderShape shape;
    Vec3 scale{1, 1, 1};
    unsigned terrainVersion = 0;
    bool trigger = false;
    bool operator==(const AppliedShape&) const = default;
};

// The states start on a cache line (the pools keep them so), and the
// fields a step reads come first: a state costs the step as few lines as
// its first fields fill.
constexpr size_t kStateAlignment = 64;

struct alignas(kStateAlignment) ColliderState {
    // What every sync reads, kept together in the first two cache lines. A
    // compound child's pose in the compound is not copied here: the sync
    // compares with the compound's own copy, the line it writes on a move.
    // The rest is read when the collider is placed, queried or reported.
    Collider* collider = nullptr;
    const Transform* transform = nullptr; // the collider's own, for the life of the registration
    BodyState* body = nullptr;            // the body this collider belongs to
    const BodyState* seenBody = nullptr;
    // The transform versions its Bullet pose was last brought up to date
    // with (its own and its body's): while they hold, the pose is current.
    // A compound child posed from its chain (`chainPose`) keeps the chain's
    // version in seenPose instead (see BodyChain).
    uint32_t seenPose = 0;
    uint32_t seenBodyPose = 0;
    bool poseSeen = false;
    bool chainPose = false;
    bool needsPlace = true;               // rebuild its Bullet side at the next sync
    bool isTerrain = false;
    bool isCharacter = false;
    Placement placement = Placement::None;
    AuthoredKind authored = AuthoredKind::Other;
    int childIndex = -1;                  // in the body's compound, when placement is Child
    AppliedShape applied;

    uint64_t id = 0;                      // unique for this registration (pair keys use it)
    size_t slot = 0;                      // index in WorldState::colliders
    bool needsAttach = true;              // find the body again at the next sync
    bool placedOnce = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when standalone
    std::vector<float> heightData;        // terrain samples Bullet reads from
    ObjectRecord record;

    bool isTrigger() const { return applied.trigger; }
    bool hasBody() const { return body != nullptr || isCharacter; }
    bool hasDynamicBody() const;
};

struct alignas(kStateAlignment) BodyState {
    // What every step reads or writes of a kinematic body with moving hit
    // boxes comes first, in the first four cache lines; what only dynamic
    // bodies, queries and rebuilds need follows.
    RigidBody* body = nullptr;
    Transform* transform = nullptr;  // the body's object's, for the life of the registration
    std::unique_ptr<BodyCompound> compound;  // the body's shape, unless `direct`
    std::unique_ptr<btRigidBody> rigid;
    int ridingTriggers = 0;               // members placed as triggers of their own that ride the body
    bool compoundDirty = true;
    bool direct = false;                  // the single child's shape is the body's shape
    bool inWorld = false;
    bool fresh = true;                    // not stepped yet: takes held velocities
    bool writeBack = false;  // a kinematic move request to copy to the transform
    bool childMoved = false; // a compound child changed its pose this sync

    // What was last given to Bullet, to notice authored changes.
    bool appliedKinematic = false;
    float appliedMass = -1;
    Vec3 appliedGravityVector{};
    RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
    Vec3 preStepVelocity{};  // for collision reports: velocity before impact
    btTransform locked;      // pose before the step, for frozen axes

    // The transform pose after our last write-back: a different pose means
    // code moved the object.
    Vec3 syncedPosition{};
    Quat syncedRotation{};
    bool synced = false;
    btTransform written;     // pose last written back to the transform

    size_t slot = 0;
    std::vector<ColliderState*> members;  // every collider attached to this body
    std::vector<ColliderState*> children; // compound child index -> collider
    ObjectRecord record;
    // Child shapes of a compound about to be rebuilt: Bullet still points at
    // them until then.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;

    bool kinematic() const { return appliedKinematic; }
};

// Poses of chain links in their body's frame, composed in the current sync
// pass: a soldier's six hit boxes share their hips and spine, which are
// then composed once, not once a hit box. Nothing moves a transform while
// a pass syncs, so an entry holds for the whole pass.
class LinkPoseMemo {
public:
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    void nextPass() { ++pass_; }
    const Pose* find(const Transform& link, const Transform& body) const;
    void keep(const Transform& link, const Transform& body, const Pose& pose);

private:
    struct Entry {
        const Transform* link = nullptr;
        const Transform* body = nullptr;
        uint64_t pass = 0;
        Pose pose;
    };
    static constexpr int kSlotBits = 5;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    static size_t slotOf(const Transform& link);
    Entry entries_[kSlots]{};
    uint64_t pass_ = 1;
};

// The transforms from a collider's up to its body's (not included). A hit
// box's pose in its body depends on their local poses alone, so it is
// composed from them: the world poses of a soldier's bones, which nothing
// else reads in a headless crowd, are left uncomputed, and a soldier that
// walks moves only its body.
class BodyChain {
public:
    // False when `body` is not an ancestor of `t` within kMaxLinks.
    bool collect(const Transform& t, const Transform& body);
    // Moves whenever a local pose in the chain changes: each link's pose
    // version counts its own changes and only grows. A change above the
    // chain moves it only if it reaches links whose world values were read
    // since, and cannot move the pose in the body anyway.
    uint32_t version() const;
    // The shape's pose in the body's frame (the body's world position and
    // rotation) and its world scale, composed as Transform composes them;
    // links already in `memo` are not composed again.
    struct Placed {
        btTransform pose;
        Vec3 scale;
    };
    Placed place(const Transform& body, const ColliderShape& shape, LinkPoseMemo* memo = nullptr) const;

private:
    static constexpr int kMaxLinks = 16;
    const Transform* links_[kMaxLinks]{};  // from the collider's upward
    int count_ = 0;
};

// Bullet's world and everything we keep beside it.
struct WorldState {
    WorldState();
    ~WorldState();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    // The states live in the pools; these lists give their order (the order
    // of syncs and steps) and a state's `slot` is its index here.
    SlotPool<ColliderState, 256> colliderPool;
    SlotPool<BodyState, 256> bodyPool;
    std::vector<ColliderState*> colliders;
    std::vector<BodyState*> bodies;
    std::vector<ColliderState*> terrains;  // in registration order
    bool structureDirty = false;
    uint64_t nextColliderId = 1;
    int ridingTriggers = 0;  // triggers of their own riding a body, over all bodies
    Vec3 gravity{0, -9.81f, 0};
    ContactTracker contacts;
    LinkPoseMemo linkPoses;  // of the current collider sync pass
    uint64_t syncedFrame = ~0ull;  // frame of the last scene sync

    ColliderState& addCollider(Collider& c);
    void removeCollider(ColliderState& cs);
    BodyState& addBody(RigidBody& b);
    void removeBody(BodyState& bs);

    // Brings Bullet up to date with the scene: which body each collider
    // belongs to, shapes, compounds, poses and body settings.
    void syncScene();
    // The same just before a step, with each body's move requests, forces
    // and drag applied right after its own sync: one walk over the bodies
    // instead of two.
    void syncSceneForStep(float dt);
    void step(float dt);
    // Frozen axes and write-back of dynamic bodies' poses, after a step.
    void afterStep();
    // Pairs that began touching in the last step.
    std::vector<ContactSample> newContacts();

private:
    void attach(ColliderState& cs);
    void detach(ColliderState& cs);
    void unplace(ColliderState& cs);
    void place(ColliderState& cs, const AppliedShape& want);
    void syncColliders();
    void syncCollider(ColliderState& cs);
    // The common sync of a hit box: true when done.
    bool syncChildFromChain(ColliderState& cs, const ColliderShape& shape);
    // Puts a compound child at `local` in its body, unless it is there.
    void moveChild(ColliderState& cs, const btTransform& local);
    void syncBody(BodyState& bs);
    // A compound whose children moved: its bounds follow them.
    void boundChildMoves(BodyState& bs);
    bool unmovedSinceSync(const ColliderState& cs) const;
    void rebuildBody(BodyState& bs);
    void addToWorld(BodyState& bs);
    void removeFromWorld(BodyState& bs);
    void applyBodySettings(BodyState& bs);
    void syncBodyPose(BodyState& bs);
    void applyBodyRequests(BodyState& bs, float dt);
    void finishBody(BodyState& bs);
    void clampFastMotion(BodyState& bs);
    void sweepFastTriggers();
    void wakeAround(const btVector3& lo, const btVector3& hi);
    void wakeAround(const btCollisionObject& o);
    BodyState* nearestBody(const Collider& c) const;
};

// ---- shapes and poses (Shapes.cpp)

// Every surface: some grip, no bounce.
constexpr float kFriction = 0.6f;
// Poses closer than this count as unchanged (noise from recomposing
// transforms must not rebuild anything).
constexpr float kPoseTolerance = 1e-5f;
bool nearlySame(const btTransform& a, const btTransform& b);
btTransform poseOf(const Transform& t);

// The Bullet shape for a collider at a world scale; null when the shape is
// degenerate (no radius, no size).
std::unique_ptr<btCollisionShape> buildShape(ColliderState& state, const AppliedShape& applied);
// The world pose of a collider's shape: its object's pose moved by the
// scaled centre (and, for terrain, by the grid's half extents).
btTransform colliderWorldPose(const Collider& c);
// The same, for a collider whose shape() is already at hand.
btTransform colliderWorldPose(const Collider& c, const ColliderShape& shape);
// A compound child's pose relative to its body's object.
btTransform childLocalPose(const ColliderState& cs, const BodyState& bs);
// The world pose of a shape on a transform.
btTransform shapeWorldPose(const Transform& t, const ColliderShape& shape);

}  // namespace platform::bullet
