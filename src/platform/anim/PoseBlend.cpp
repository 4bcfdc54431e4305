#include "platform/anim/PoseBlend.h"

#include <cstring>

#include "platform/core/Transform.h"

namespace platform {

// The returned reference holds only until the next entry is added, as the list may reallocate.
PoseBlend::Entry& PoseBlend::entryFor(Transform& target) {
    for (auto& e : entries_)
        if (e.target == &target) return e;
    entries_.push_back(Entry{});
    entries_.back().target = &target;
    return entries_.back();
}

void PoseBlend::add(Transform& target, const TransformCurve& curve, float time, float weight) {
    if (weight <= 0 || curve.empty()) return;
    Entry& e = entryFor(target);
    if (!curve.position.empty()) {
        e.position += sampleKeys(curve.position, time) * weight;
        e.positionWeight += weight;
    }
    if (!curve.rotation.empty()) {
        Quat q = curve.sampleRotation(time);
        // q and -q are the same rotation: sum on one hemisphere.
        if (e.rotationWeight > 0 && Quat::dot(e.rotation, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
        e.rotation = {e.rotation.x + q.x * weight, e.rotation.y + q.y * weight, e.rotation.z + q.z * weight,
                      e.rotation.w + q.w * weight};
        e.rotationWeight += weight;
    }
    if (!curve.scale.empty()) {
        e.scale += sampleKeys(curve.scale, time) * weight;
        e.scaleWeight += weight;
    }
}

void PoseBlend::apply() {
    for (const auto& e : entries_) {
        if (e.positionWeight > 0) e.target->setLocalPosition(e.position / e.positionWeight);
        // Normalising removes the weight's scale, so no division is needed.
        if (e.rotationWeight > 0) e.target->setLocalRotation(e.rotation.normalized());
        if (e.scaleWeight > 0) e.target->setLocalScale(e.scale / e.scaleWeight);
    }
    entries_.clear();
}

// The sums start from zero as an entry's do: 0 + v * weight is not always
// v * weight (a -0 comes out as 0), and the bits are what is kept.
void PoseBlend::poseWeighted(Transform& target, const TransformCurve& curve, float time, float weight) {
    if (!(weight > 0) || curve.empty()) return;
    if (!curve.position.empty()) target.setLocalPosition((Vec3{} + sampleKeys(curve.position, time) * weight) / weight);
    if (!curve.rotation.empty()) {
        // setLocalRotation normalises what it is given and keeps it unless
        // it already holds those bits: a bone already in the settled pose
        // (most bones of a clip that holds them still) needs no call.
        TransformCurve::PosedRotation r = curve.posedRotation(time, weight);
        Quat held = target.localRotation();
        if (std::memcmp(&held, &r.settled, sizeof held) != 0) target.setLocalRotation(r.posed);
    }
    if (!curve.scale.empty()) target.setLocalScale((Vec3{} + sampleKeys(curve.scale, time) * weight) / weight);
}

void poseCurve(Transform& target, const TransformCurve& curve, float time) {
    if (!curve.position.empty()) target.setLocalPosition(sampleKeys(curve.position, time));
    if (!curve.rotation.empty()) target.setLocalRotation(curve.sampleRotation(time));
    if (!curve.scale.empty()) target.setLocalScale(sampleKeys(curve.scale, time));
}

}  // namespace platform
