/*
 * Moves a vehicle by interpolation and drives the spin of the scene's tagged wheels. onStart sets
 * the wheel factor from the starting distance and gathers the wheels once, so wheels spawned later
 * are not driven. Each frame moves first, then measures the distance left and either spins the
 * wheels or stops them.
 */
#include "enemies/vehicles/LerpObject.h"

#include "enemies/vehicles/WheelRotate.h"
#include "enemies/vehicles/WheelRotate2.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

namespace {
std::vector<Ref<SceneObject>> tagged(Engine& engine, const char* tag) {
    std::vector<Ref<SceneObject>> out;
    for (SceneObject* o : engine.findAllWithTag(tag)) out.emplace_back(o);
    return out;
}

template <class Spinner>
void setSpeed(const Ref<SceneObject>& wheel, float speed) {
    if (!wheel) return;
    if (auto* spinner = wheel->getComponent<Spinner>()) spinner->speed = speed;
}
}  // namespace

void LerpObject::describe(Fields& f) {
    f.field("destination", destination)
        .field("destination2", destination2)
        .field("isClose", isClose)
        .field("totalDistance", totalDistance)
        .field("factor", factor)
        .field("factor2", factor2);
}

void LerpObject::onStart() {
    totalDistance = Vec3::distance(transform().position(), destination->position());
    // A vehicle that starts on its stop point has no way to go; its wheels
    // get no speed rather than an endless one.
    factor = totalDistance > 0.f ? kWheelFactor / totalDistance : 0.f;
    objs = tagged(engine(), "Wheel");
    objs2 = tagged(engine(), "Wheel2");
}

void LerpObject::onFrame() {
    const Transform* target = isClose ? destination2.get() : destination.get();
    float rate = isClose ? kCreepRate : kApproachRate;
    if (target)
        transform().setPosition(Vec3::lerp(transform().position(), target->position(), time().deltaTime() * rate));
    // Measured to the first point even while creeping to the second, so the wheels turn again if
    // the creep carries the vehicle 0.5 m away from it; isClose stays set.
    float d = Vec3::distance(transform().position(), destination->position());
    if (d >= kArriveDistance) {
        spinWheels(d);
    } else {
        isClose = true;
        stopWheels();
    }
}

void LerpObject::spinWheels(float distance) {
    for (auto& wheel : objs) {
        // The sum grows once per wheel, not once per frame. Starting 100 m away gives a factor of
        // 20, so at that distance each wheel adds 2000 and successive wheels get -2000, -4000 and
        // so on.
        factor2 += factor * distance;
        setSpeed<WheelRotate>(wheel, -factor2);
    }
    for (auto& wheel : objs2) {
        factor2 += factor * distance;
        // WheelRotate2 negates its speed when it turns, so the same sign here spins these wheels
        // opposite to the first group.
        setSpeed<WheelRotate2>(wheel, -factor2);
    }
}

void LerpObject::stopWheels() {
    for (auto& wheel : objs) setSpeed<WheelRotate>(wheel, 0.f);
    for (auto& wheel : objs2) setSpeed<WheelRotate2>(wheel, 0.f);
}

}  // namespace game
