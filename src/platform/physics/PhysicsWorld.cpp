#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Registry.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Terrain.h"

namespace platform {

using namespace bullet;

namespace {

// A new touch, held by handles: a callback may destroy or deactivate either
// side before the report reaches it.
struct ContactEvent {
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    bool trigger = false;
    Vec3 point{};
    Vec3 normal{};            // from b towards a
    Vec3 relativeVelocity{};  // a's velocity minus b's
};

Vec3 velocityOf(const ColliderState& cs) {
    if (cs.body) return cs.body->preStepVelocity;
    if (cs.isCharacter) return static_cast<const CharacterController*>(cs.collider)->velocity();
    return {};
}

// Whether a new touch is something the game hears about.
bool reportable(const ColliderState& a, const ColliderState& b) {
    if (a.isTrigger() || b.isTrigger()) return a.hasBody() || b.hasBody();
    return a.hasDynamicBody() || b.hasDynamicBody();
}

std::vector<ContactEvent> eventsFrom(const std::vector<ContactSample>& began) {
    std::vector<ContactEvent> events;
    for (const ContactSample& s : began) {
        if (!reportable(*s.a, *s.b)) continue;
        Collider* ca = s.a->collider;
        Collider* cb = s.b->collider;
        // An object already on its way out makes no new contacts.
        if (ca->object().isPendingDestroy() || cb->object().isPendingDestroy()) continue;
        ContactEvent e;
        e.a = ca;
        e.b = cb;
        e.bodyA = s.a->body ? s.a->body->body : nullptr;
        e.bodyB = s.b->body ? s.b->body->body : nullptr;
        e.trigger = s.a->isTrigger() || s.b->isTrigger();
        e.point = s.point;
        e.normal = s.normal;
        e.relativeVelocity = velocityOf(*s.a) - velocityOf(*s.b);
        events.push_back(std::move(e));
    }
    return events;
}

// The objects that hear about a collider's contact: its own and its body's.
std::vector<SceneObject*> listenersOf(Collider& c, RigidBody* body) {
    std::vector<SceneObject*> out{&c.object()};
    if (body && &body->object() != &c.object()) out.push_back(&body->object());
    return out;
}

template <class Call>
void callEach(Engine& engine, SceneObject& object, uint32_t hook, const char* hookName, Call&& call) {
    std::vector<Ref<Component>> listeners;
    for (const auto& c : object.components())
        if (c->type().hooks & hook) listeners.emplace_back(c.get());
    for (const Ref<Component>& r : listeners) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        engine.guarded(*c, hookName, [&] { call(*c); });
    }
}

// One side of a contact: `self` hears about `other`. The contact happened in
// the step, so it reaches a side that is still on even when the other side
// was switched off by an earlier report of the same step (a soldier that dies
// of a blast first still leaves its contact with the grenade).
void deliver(Engine& engine, const ContactEvent& e, bool sideA) {
    Collider* self = (sideA ? e.a : e.b).get();
    Collider* other = (sideA ? e.b : e.a).get();
    if (!self || !other || !self->isActiveAndEnabled()) return;
    RigidBody* selfBody = (sideA ? e.bodyA : e.bodyB).get();
    if (e.trigger) {
        for (SceneObject* o : listenersOf(*self, selfBody))
            callEach(engine, *o, kHookTrigger, "trigger enter", [&](Component& c) { c.onTriggerEnter(*other); });
        return;
    }
    Collision report;
    report.collider = other;
    report.body = (sideA ? e.bodyB : e.bodyA).get();
    report.object = &other->object();
    report.point = e.point;
    report.normal = sideA ? e.normal : -e.normal;
    report.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    for (SceneObject* o : listenersOf(*self, selfBody))
        callEach(engine, *o, kHookCollision, "collision enter", [&](Component& c) { c.onCollisionEnter(report); });
}

}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Engine::current()) {}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<WorldState>()) {
    adoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& cs : state_->colliders) {
        cs->collider->world_ = nullptr;
        cs->collider->state_ = nullptr;
    }
    for (auto& bs : state_->bodies) {
        bs->body->world_ = nullptr;
        bs->body->state_ = nullptr;
    }
}

void PhysicsWorld::adoptExisting() {
    for (RigidBody* b : engine_.findObjectsOfType<RigidBody>())
        if (b->isActiveAndEnabled()) addBody(*b);
    for (Collider* c : engine_.findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) addCollider(*c);
}

// ---- registration

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_) return;
    c.state_ = &state_->addCollider(c);
    c.world_ = this;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this || !c.state_) return;
    state_->removeCollider(*c.state_);
    c.state_ = nullptr;
    c.world_ = nullptr;
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.world_) return;
    b.state_ = &state_->addBody(b);
    b.world_ = this;
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.world_ != this || !b.state_) return;
    // A body that comes back starts at rest.
    b.heldVelocity_ = {};
    b.heldAngularVelocity_ = {};
    state_->removeBody(*b.state_);
    b.state_ = nullptr;
    b.world_ = nullptr;
}

// ---- the step

void PhysicsWorld::fixedStep(float dt) {
    WorldState& s = *state_;
    s.syncSceneForStep(dt);
    s.syncedFrame = engine_.time().frameCount();
    s.step(dt);
    s.afterStep();
    // Reports go out after the step, never from inside Bullet.
    std::vector<ContactEvent> events = eventsFrom(s.newContacts());
    for (const ContactEvent& e : events) {
        deliver(engine_, e, true);
        deliver(engine_, e, false);
    }
}

void PhysicsWorld::sceneUnloaded() { state_->contacts.clear(); }

void PhysicsWorld::syncQueries() {
    WorldState& s = *state_;
    uint64_t frame = engine_.time().frameCount();
    if (!s.structureDirty && s.syncedFrame == frame) return;
    s.syncScene();
    s.syncedFrame = frame;
}

Vec3 PhysicsWorld::gravity() const { return state_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
    state_->gravity = g;
    state_->world.setGravity(toBt(g));
}

Terrain* PhysicsWorld::activeTerrain() const {
    auto& t = state_->terrains;
    return t.empty() ? nullptr : static_cast<Terrain*>(t.front()->collider);
}

size_t PhysicsWorld::bodyCount() const { return state_->bodies.size(); }

size_t PhysicsWorld::colliderCount() const { return state_->colliders.size(); }

btDynamicsWorld* PhysicsWorld::nativeWorld() { return &state_->world; }

}  // namespace platform
