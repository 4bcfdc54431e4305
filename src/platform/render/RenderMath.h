// Matrices of the renderer (GLM), built from the engine's transforms.
//
// The world is left-handed, y up, z forward; a camera looks along its +z.
// Object matrices follow the engine's own rule for world points
// (position + rotation x (lossy scale . local)), so what is drawn is where
// physics and the game think it is.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Math.h"

namespace platform {

class Transform;

using Mat4 = glm::mat4;

inline glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::quat toGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline glm::vec4 toGlm(Color c) { return {c.r, c.g, c.b, c.a}; }

// Translation x rotation x scale.
Mat4 trsMatrix(Vec3 position, Quat rotation, Vec3 scale);
// Local space of `t` to world space.
Mat4 localToWorld(const Transform& t);
// World space to the view of a camera on `t` (its scale is ignored).
Mat4 worldToView(const Transform& t);
// Vertical field of view in degrees, width / height, clip planes in metres.
Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);

Vec3 transformPoint(const Mat4& m, Vec3 p);
Vec3 transformDirection(const Mat4& m, Vec3 d);

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box, for mesh and renderer bounds.
struct Box3 {
    Vec3 min{};
    Vec3 max{};
    bool empty = true;
    void add(Vec3 p);
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // The world box around this local box seen through `m`.
    Box3 transformed(const Mat4& m) const;
};

}  // namespace platform
