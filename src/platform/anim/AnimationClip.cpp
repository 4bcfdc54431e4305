/*
 * Turns a clip's keyframes and a running time into values a player can put on transforms. A player
 * first maps its time into the clip with wrapClipTime, then samples each curve there; position,
 * rotation and scale keys share sampleKeys. Rotations go further, from Euler degrees to a
 * quaternion and on to a weighted pose, and both results are remembered in the curve. Sampling
 * relies on keys in time order, which AnimationClip::check tests but sampling itself does not.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
struct WrapName {
    WrapMode mode;
    const char* name;
};
// Names, parsing and number checks all read this table, so a mode without a row here can't be
// loaded and is written out as "Default".
constexpr WrapName kWrapNames[] = {
    {WrapMode::Default, "Default"}, {WrapMode::Once, "Once"},
    {WrapMode::Loop, "Loop"},       {WrapMode::PingPong, "PingPong"},
    {WrapMode::ClampForever, "ClampForever"},
};
}  // namespace

const char* wrapModeName(WrapMode mode) {
    for (const auto& w : kWrapNames)
        if (w.mode == mode) return w.name;
    return "Default";
}

bool parseWrapMode(std::string_view text, WrapMode& out) {
    for (const auto& w : kWrapNames)
        if (text == w.name) {
            out = w.mode;
            return true;
        }
    return false;
}

// `out` is written only on a match, so a failed load leaves the old mode in place.
bool FieldCodec<WrapMode>::load(const FieldValue& v, WrapMode& out, FieldContext&, std::string& e) {
    if (auto* text = v.as<std::string>()) {
        if (parseWrapMode(*text, out)) return true;
        e = "unknown wrap mode \"" + *text + "\" (Default, Once, Loop, PingPong or ClampForever)";
        return false;
    }
    double number = 0;
    if (!detail::readNumber(v, number, e)) return false;
    // Compared as doubles, so 2.5 is refused instead of being cut down to Loop.
    for (const auto& w : kWrapNames)
        if (number == static_cast<double>(static_cast<int>(w.mode))) {
            out = w.mode;
            return true;
        }
    e = "unknown wrap mode " + std::to_string(number) + " (0, 1, 2, 4 or 8)";
    return false;
}

float wrapClipTime(float time, float length, WrapMode mode) {
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of `time`: with length 2, a time of -0.5 stays -0.5 and is
            // lifted to 1.5.
            float t = std::fmod(time, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One round trip is twice the length. With length 2, time 3 is past the turn and gives
            // 4 - 3 = 1, on the way back.
            float t = std::fmod(time, 2 * length);
            if (t < 0) t += 2 * length;
            return t > length ? 2 * length - t : t;
        }
        default:
            return mathf::clamp(time, 0, length);
    }
}

float TransformCurve::lastKeyTime() const {
    float last = 0;
    for (const auto* keys : {&position, &rotation, &scale})
        if (!keys->empty()) last = std::max(last, keys->back().time);
    return last;
}

Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave `time` strictly between the first and last key, so both
    // neighbours exist. Among keys with equal times the last one becomes `prev`, which makes a
    // jump. Keys at 1 and 3 sampled at 1.5 give f = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Vec3Key& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (time - prev->time) / span : 1.f;
    return Vec3::lerpUnclamped(prev->value, next->value, f);
}

// Returns the curve's single memo, which the next call with a different sample overwrites; callers
// copy what they need.
const TransformCurve::RotationMemo& TransformCurve::memoFor(float time) const {
    Vec3 euler = sampleKeys(rotation, time);
    if (!rotationMemo_.valid || std::memcmp(&rotationMemo_.euler, &euler, sizeof euler) != 0) {
        rotationMemo_.euler = euler;
        rotationMemo_.rotation = Quat::euler(euler);
        rotationMemo_.valid = true;
        // The stored pose was made from the previous rotation, so it must go even if the weight
        // stays the same.
        rotationMemo_.poseValid = false;
    }
    return rotationMemo_;
}

Quat TransformCurve::sampleRotation(float time) const { return memoFor(time).rotation; }

// The sum starts from zero as a blend entry's does: 0 + v * weight is not
// always v * weight (a -0 comes out as 0), and the bits are what is kept.
TransformCurve::PosedRotation TransformCurve::posedRotation(float time, float weight) const {
    // Must come before the poseValid test, because memoFor clears that flag when the sample has
    // changed.
    const Quat q = memoFor(time).rotation;
    if (!rotationMemo_.poseValid || std::memcmp(&rotationMemo_.weight, &weight, sizeof weight) != 0) {
        Quat sum{0.f + q.x * weight, 0.f + q.y * weight, 0.f + q.z * weight, 0.f + q.w * weight};
        Quat posed = sum.normalized();
        rotationMemo_.pose = {posed, posed.normalized()};
        rotationMemo_.weight = weight;
        rotationMemo_.poseValid = true;
    }
    return rotationMemo_.pose;
}

AnimationClip::AnimationClip(std::string clipName, float clipLength, WrapMode mode)
    : length(clipLength), wrapMode(mode) {
    name = std::move(clipName);
}

// A set length wins over the keys: length 2 with a last key at 3 plays for 2 seconds, length 0
// plays for 3.
float AnimationClip::playLength() const {
    if (length > 0) return length;
    float last = 0;
    for (const auto& c : curves) last = std::max(last, c.lastKeyTime());
    return last;
}

// The reference points into `curves`, so adding another curve can invalidate it.
TransformCurve& AnimationClip::curve(std::string_view path) {
    for (auto& c : curves)
        if (c.path == path) return c;
    curves.emplace_back().path = std::string(path);
    return curves.back();
}

bool AnimationClip::check(std::string& error) const {
    if (length < 0) {
        error = "clip \"" + name + "\": length is negative";
        return false;
    }
    static const char* const kChannels[] = {"position", "rotation", "scale"};
    for (const auto& c : curves) {
        const std::vector<Vec3Key>* lists[] = {&c.position, &c.rotation, &c.scale};
        for (int i = 0; i < 3; ++i) {
            const auto& keys = *lists[i];
            // Starts at the second key, so empty and single-key lists pass. Equal times pass too.
            for (size_t k = 1; k < keys.size(); ++k)
                if (keys[k].time < keys[k - 1].time) {
                    error = "clip \"" + name + "\", curve \"" + c.path + "\": " + kChannels[i] + " key " +
                            std::to_string(k) + " is earlier than the key before it";
                    return false;
                }
        }
    }
    return true;
}

}  // namespace platform
