/*
 * Builds the renderer's matrices from engine transforms and applies them to points, directions and
 * boxes. Vectors are columns, so in a product the rightmost matrix acts first.
 */
#include "platform/render/RenderMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"

namespace platform {

// A point is scaled first, then rotated, then moved.
Mat4 trsMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::translate(Mat4(1.f), toGlm(position));
    m *= glm::mat4_cast(toGlm(rotation));
    return glm::scale(m, toGlm(scale));
}

Mat4 localToWorld(const Transform& t) { return trsMatrix(t.position(), t.rotation(), t.lossyScale()); }

Mat4 worldToView(const Transform& t) {
    Mat4 camera = trsMatrix(t.position(), t.rotation(), Vec3::one());
    return glm::inverse(camera);
}

Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // Left-handed, depth -1..1 as OpenGL clips it.
    return glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    // With w = 1 the translation applies. The result is not divided by w, so a projection matrix
    // needs more than this.
    glm::vec4 r = m * glm::vec4(toGlm(p), 1.f);
    return {r.x, r.y, r.z};
}

Vec3 transformDirection(const Mat4& m, Vec3 d) {
    glm::vec4 r = m * glm::vec4(toGlm(d), 0.f);
    return {r.x, r.y, r.z};
}

void Box3::add(Vec3 p) {
    // The first point replaces both corners; otherwise the zero defaults would stretch the box to
    // the origin.
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Box3 Box3::transformed(const Mat4& m) const {
    Box3 out;
    if (empty) return out;
    // The bits of i pick each corner: i = 5 (binary 101) takes max.x, min.y and max.z.
    for (int i = 0; i < 8; ++i)
        out.add(transformPoint(m, {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z}));
    return out;
}

}  // namespace platform
