// Enemy: a free runner. It wanders the map on a character controller: every
// 100 to 499 frames it draws a new random point and decides to run at it or
// to stand idle, turns toward it, and falls when it loses the ground.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Math.h"

namespace platform {
class Animation;
class CharacterController;
class Collider;
}

namespace game {

class Enemy : public platform::Component {
public:
    static constexpr int kMapMin = -200;  // wander targets: whole numbers in [min, max) on x and z
    static constexpr int kMapMax = 200;
    static constexpr int kThinkMin = 100;  // frames between decisions
    static constexpr int kThinkMax = 500;
    static constexpr float kTurnRate = 5.f;
    static constexpr float kGravity = -90.f;
    static constexpr float kPoseFade = 0.3f;

    // ---- authored
    float GravityMult = 1;
    float Slip = 10;                 // how fast the move direction turns toward the target
    float fallvelocity = 0;          // grows while airborne; never reset
    platform::Vec3 moveDirection{};
    platform::Ref<platform::Transform> Myself;  // carries the pose clips; own transform when empty
    float Speed = 3;
    std::vector<std::shared_ptr<platform::AudioClip>> footstepSound;  // not played
    platform::Vec3 targetPosition{};
    int timethink = 0;               // frames until a new target is drawn
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    int state = 0;                   // 0 run, 1 idle
    platform::Ref<platform::CharacterController> characterController;  // taken on start
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;

    bool GroundChecking();

private:
    void think();
    void turnTowardTarget();

    // Asked every frame: kept between frames.
    platform::ComponentCache<platform::Animation> poses_;
    platform::ComponentCache<platform::Collider> collider_;
};

}  // namespace game
