// PoseBlend: gathers the weighted poses that the playing clips of one player
// give each transform and writes their blend. A channel (position, rotation,
// scale) that no clip keys keeps its value.
#pragma once

#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Math.h"

namespace platform {

class Transform;

class PoseBlend {
public:
    // Adds `curve` sampled at `time` with `weight` for `target`.
    void add(Transform& target, const TransformCurve& curve, float time, float weight);
    // Writes the normalised blend of everything added, then forgets it.
    void apply();
    // Forgets what was added without writing it.
    void clear() { entries_.clear(); }
    // What add and apply write for `curve` when it is all that was added for
    // `target`, without gathering it first.
    static void poseWeighted(Transform& target, const TransformCurve& curve, float time, float weight);

private:
    struct Entry {
        Transform* target = nullptr;
        Vec3 position;
        float positionWeight = 0;
        Quat rotation{0, 0, 0, 0};  // weighted sum, normalised on apply
        float rotationWeight = 0;
        Vec3 scale;
        float scaleWeight = 0;
    };
    Entry& entryFor(Transform& target);

    std::vector<Entry> entries_;
};

// Sets `target` to `curve` sampled at `time` (full weight).
void poseCurve(Transform& target, const TransformCurve& curve, float time);

}  // namespace platform
