/*
 * Converts between world space, the camera's viewport and screen pixels, and keeps the camera
 * registered with the renderer while it is enabled. The conversions share pixelRect() and
 * aspect(), so a camera covering part of the screen works within its own area. Points go to the
 * screen through the view and projection matrices, while the way back is rebuilt from the field of
 * view, so both directions must clamp that angle alike.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

namespace platform {

void Camera::describe(Fields& f) {
    f.field("fieldOfView", fieldOfView)
        .field("nearClipPlane", nearClipPlane)
        .field("farClipPlane", farClipPlane)
        .field("depth", depth)
        .field("clearFlags", clearFlags)
        .field("backgroundColor", backgroundColor)
        .field("cullingMask", cullingMask)
        .field("rect", rect);
}

void Camera::onEnable() {
    // Remembered so onDisable() unregisters from the same renderer; it may be null, and then
    // nothing is registered.
    renderer_ = Renderer::of(engine());
    if (renderer_) renderer_->add(*this);
}

void Camera::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

Rect Camera::pixelRect() const {
    const Screen& s = engine().screen();
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::viewMatrix() const { return worldToView(transform()); }

Mat4 Camera::projectionMatrix() const {
    float fov = mathf::clamp(fieldOfView, 0.01f, 179.f);
    // The near plane stays above 0 and the far plane beyond it, since the projection divides by
    // their distance.
    float nearPlane = std::max(nearClipPlane, 1e-3f);
    float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    return perspective(fov, aspect(), nearPlane, farPlane);
}

Vec2 Camera::viewportToScreen(Vec2 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height};
}

Vec2 Camera::screenToViewport(Vec2 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 eye = transformPoint(viewMatrix(), world);
    glm::vec4 clip = projectionMatrix() * glm::vec4(toGlm(eye), 1.f);
    // Behind the camera the projection flips; keep the direction readable.
    float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. z is the distance along the view axis, not a
    // depth-buffer value, and its sign tells front from behind.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, eye.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    Vec2 s = viewportToScreen({v.x, v.y});
    return {s.x, s.y, v.z};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    float tanHalf = std::tan(mathf::clamp(fieldOfView, 0.01f, 179.f) * 0.5f * kDeg2Rad);
    // A point on the plane 1 m ahead: with a 60 degree field of view and aspect 2, viewport (1,
    // 0.5) gives about (1.155, 0, 1).
    Vec3 local{(viewport.x * 2.f - 1.f) * tanHalf * aspect(), (viewport.y * 2.f - 1.f) * tanHalf, 1.f};
    Ray r;
    r.direction = (transform().rotation() * local).normalized();
    // Dividing by the cosine of the angle to the view axis starts the ray on the near plane. At a
    // cosine of 0.5, a near distance of 0.3 becomes 0.6 along the ray.
    r.origin = transform().position() + r.direction * (nearClipPlane / std::max(Vec3::dot(local.normalized(), Vec3::forward()), 1e-4f));
    return r;
}

Ray Camera::screenPointToRay(Vec2 screen) const { return viewportPointToRay(screenToViewport(screen)); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec2 v = screenToViewport({screen.x, screen.y});
    float tanHalf = std::tan(mathf::clamp(fieldOfView, 0.01f, 179.f) * 0.5f * kDeg2Rad);
    // Left unnormalised so screen.z stays a depth along the view axis, not a distance along the
    // ray.
    Vec3 local{(v.x * 2.f - 1.f) * tanHalf * aspect() * screen.z, (v.y * 2.f - 1.f) * tanHalf * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

Camera* Camera::main(Engine& engine) {
    // With several candidates, the order of findAllWithTag() decides. Callers must expect null
    // when no tagged camera is active.
    for (SceneObject* o : engine.findAllWithTag(kMainCameraTag))
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace platform
