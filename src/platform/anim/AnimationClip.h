// AnimationClip: a named clip with a length and a wrap mode, optionally
// carrying keyframes for transforms below the animated object (so soldiers,
// rifles and launchers visibly move). Clips are shared assets; each clip
// player keeps its own playing state per clip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

// What a clip does when its time passes its end. The numbers are the ones
// scene files may use; names ("Once", "Loop", ...) are accepted as well.
enum class WrapMode {
    Default = 0,       // take the player's wrap mode (Once when that is Default too)
    Once = 1,          // stops at the end
    Loop = 2,          // starts over
    PingPong = 4,      // runs back and forth
    ClampForever = 8,  // holds the last pose and keeps playing
};
const char* wrapModeName(WrapMode mode);
bool parseWrapMode(std::string_view text, WrapMode& out);

// Wrap modes travel as their names or their numbers.
template <>
struct FieldCodec<WrapMode> {
    static const char* typeName() { return "wrap mode"; }
    static FieldValue save(WrapMode m) { return std::string(wrapModeName(m)); }
    static bool load(const FieldValue& v, WrapMode& out, FieldContext& c, std::string& e);
};

// Where inside [0, length] a clip running for `time` seconds is.
float wrapClipTime(float time, float length, WrapMode mode);

// One key: a value at a time (seconds from the clip's start).
struct Vec3Key {
    float time = 0;
    Vec3 value;
    void describe(Fields& f) { f.field("time", time).field("value", value); }
};

// Keys for one transform, found by its path below the animated object
// ("Arm/Hand"; "" is the animated object itself). Rotation keys are Euler
// degrees, interpolated per axis so a key can turn by more than 180 degrees.
// Keys of each list are in time order.
struct TransformCurve {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<Vec3Key> rotation;
    std::vector<Vec3Key> scale;

    void describe(Fields& f) {
        f.field("path", path).field("position", position).field("rotation", rotation).field("scale", scale);
    }
    bool empty() const { return position.empty() && rotation.empty() && scale.empty(); }
    float lastKeyTime() const;
    // The rotation keys sampled at `time` as a quaternion. `rotation` must
    // not be empty.
    Quat sampleRotation(float time) const;
    // The sampled rotation as a clip playing alone at `weight` poses it:
    // `posed` is the normalised weighted sum a blend of that one pose gives,
    // `settled` is posed normalised once more, as a transform keeps it.
    struct PosedRotation {
        Quat posed;
        Quat settled;
    };
    PosedRotation posedRotation(float time, float weight) const;

private:
    // The last Euler sample turned into a quaternion (and posed at the last
    // weight), and the sample it came from. Curves are shared by every
    // player of the clip, and many samples repeat: curves that hold one
    // pose, and players that run the same clip in step. The memo is keyed
    // by the bits of the sample and the weight, so a key edited later only
    // misses it.
    struct RotationMemo {
        Vec3 euler;
        Quat rotation;
        bool valid = false;
        float weight = 0;
        PosedRotation pose;
        bool poseValid = false;  // pose is of `rotation` at `weight`
    };
    const RotationMemo& memoFor(float time) const;
    mutable RotationMemo rotationMemo_;
};

// Linear interpolation between keys; holds the first and last values beyond them.
// `keys` must not be empty.
Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time);

class AnimationClip : public Asset {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, WrapMode mode = WrapMode::Default);

    float length = 0;  // seconds; 0 means "until the last key"
    WrapMode wrapMode = WrapMode::Default;
    std::vector<TransformCurve> curves;

    // The length a player runs the clip for.
    float playLength() const;
    // The curve for `path`, added when the clip has none yet.
    TransformCurve& curve(std::string_view path);
    // Keys out of time order or negative lengths; false with a reason.
    bool check(std::string& error) const;

    void describe(Fields& f) {
        f.field("name", name).field("length", length).field("wrapMode", wrapMode).field("curves", curves);
    }
};

}  // namespace platform
