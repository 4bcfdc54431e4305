// The shared headless engine and helpers to build small scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"

namespace physics_test {

using namespace platform;

// Records every contact report its object hears.
class ContactLog : public Component {
public:
    std::vector<std::string> triggers;    // names of the other colliders' objects
    std::vector<std::string> collisions;
    std::vector<Collision> reports;
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.object().name()); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c.object->name());
        reports.push_back(c);
    }
};

constexpr float kStep = 0.02f;  // one frame of exactly one fixed step

struct PhysicsScene : ::testing::Test {
    testsupport::TestEngine engine;
    PhysicsWorld& world = engine.physics();

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.step(kStep);
    }

    SceneObject& object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        if (parent) o.transform().setLocalPosition(position);
        else o.transform().setPosition(position);
        return o;
    }
    // A static box, e.g. the road.
    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, const std::string& tag = "Untagged") {
        SceneObject& o = object(name, position);
        o.setTag(tag);
        o.addComponent<BoxCollider>()->size = size;
        return o;
    }
    // A sphere with a dynamic body.
    RigidBody& ball(const std::string& name, Vec3 position, float radius = 0.25f) {
        SceneObject& o = object(name, position);
        o.addComponent<SphereCollider>()->radius = radius;
        return *o.addComponent<RigidBody>();
    }
    RigidBody& kinematicBox(const std::string& name, Vec3 position, Vec3 size = {0.5f, 0.5f, 0.5f}) {
        SceneObject& o = object(name, position);
        o.addComponent<BoxCollider>()->size = size;
        auto* body = o.addComponent<RigidBody>();
        body->isKinematic = true;
        return *body;
    }
    static ContactLog& logOf(SceneObject& o) {
        if (auto* log = o.getComponent<ContactLog>()) return *log;
        return *o.addComponent<ContactLog>();
    }
};

}  // namespace physics_test
