// LerpObject: a vehicle that glides to its stop point, closing a fixed share
// of the gap each second, with every tagged wheel of the scene turning faster
// and faster on the way. Once there (within 0.5 m) it is "close" for good and
// creeps on toward a second point; riders and spawners watch `isClose`.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class LerpObject : public platform::Component {
public:
    static constexpr float kArriveDistance = 0.5f;
    static constexpr float kApproachRate = 0.5f;  // share of the gap closed per second
    static constexpr float kCreepRate = 0.1f;
    static constexpr float kWheelFactor = 2000.f;

    platform::Ref<platform::Transform> destination;
    platform::Ref<platform::Transform> destination2;
    bool isClose = false;
    float totalDistance = 0.f;
    float factor = 0.f;
    float factor2 = 0.f;  // wheel speed, grows every frame on the move
    std::vector<platform::Ref<platform::SceneObject>> objs;   // every "Wheel" of the scene
    std::vector<platform::Ref<platform::SceneObject>> objs2;  // every "Wheel2" of the scene

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;

private:
    void spinWheels(float distance);
    void stopWheels();
};

}  // namespace game
