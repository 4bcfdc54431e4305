// The shared headless engine and helpers that build the small scenes the kit's tests play in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"

namespace kit_test {

using namespace platform;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr float kFrame = 1.f / 60.f;

struct KitScene : ::testing::Test {
    testsupport::TestEngine engine{{.seed = 7, .screen = {kScreenW, kScreenH}}};
    Input& input = engine.input();
    PhysicsWorld& world = engine.physics();

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }

    SceneObject& object(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        if (parent) o.transform().setLocalPosition(position);
        else o.transform().setPosition(position);
        return o;
    }
    // A static box collider, e.g. a wall or the ground.
    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
        SceneObject& o = object(name, position, parent);
        o.addComponent<BoxCollider>()->size = size;
        return o;
    }
};

// Near-equality of vectors with a readable failure.
inline void expectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace kit_test
