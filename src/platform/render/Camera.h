// Camera: a view of the scene from its object, looking along the object's
// +z with its +y up. Cameras draw in rising depth, each over the ones before:
// the player's gun camera has a higher depth than the view camera and
// clears only depth, so the held gun is drawn over the world.
//
// Screen points are pixels with the origin bottom-left; viewport points are
// fractions of the camera's rect (0..1, origin bottom-left).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class Renderer;

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    int cullingMask = -1;      // bit n set: draws renderers of layer n
    Rect rect{0, 0, 1, 1};     // part of the screen, as fractions

    static constexpr const char* kMainCameraTag = "MainCamera";

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The camera's part of the screen in pixels, and its width / height.
    Rect pixelRect() const;
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // x, y: screen pixels; z: metres in front of the camera (negative behind).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    // The point `screen.z` metres in front of the camera under screen pixel (x, y).
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main(Engine& engine);

private:
    Vec2 viewportToScreen(Vec2 viewport) const;
    Vec2 screenToViewport(Vec2 screen) const;

    friend class Renderer;
    Renderer* renderer_ = nullptr;
};

}  // namespace platform
