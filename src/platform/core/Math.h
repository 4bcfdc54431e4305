// Math types of the engine: vectors, quaternions, colours and rects.
// Coordinates are left-handed, y up, z forward, in metres. Euler angles are in
// degrees and applied z, then x, then y.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

namespace mathf {
// NaN passes through, and hi wins if the bounds are crossed: clamp(5, 3, 1) is 1.
inline float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float clamp01(float v) { return clamp(v, 0.f, 1.f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Extrapolates outside 0 to 1: from 10 to 20 at t = 1.5 gives 25.
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Lands exactly on the target once it is within maxDelta, so repeated calls do not swing around
// it: from 0 to 5 in steps of 2 gives 2, 4, 5.
inline float moveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Wraps an angle in degrees into (-180, 180].
inline float wrapAngle(float deg) {
    // fmod keeps the sign of its input, so the result lies between -360 and 360 and one correction
    // is enough: -190 becomes 170, and -180 becomes 180.
    float a = std::fmod(deg, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}
// The signed shorter way round: from 350 to 10 is 20, not -340.
inline float deltaAngle(float from, float to) { return wrapAngle(to - from); }
// Follows the shorter way round, and the result is not wrapped: from 350 to 10 at t = 0.5 gives
// 360.
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
// The tolerance grows with the larger value but never drops below 1e-6: about 0.001 near 1000, and
// 1e-6 for values below 1.
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace mathf

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float sqrLength() const { return x * x + y * y; }
    // Vectors no longer than 1e-5 become zero instead of being divided by a length close to
    // nothing, so the result has length one or is exactly zero.
    Vec2 normalized() const { float l = length(); return l > 1e-5f ? *this / l : Vec2{}; }
    static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { t = mathf::clamp01(t); return a + (b - a) * t; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// Comparison with == is exact, component by component; values that come out of arithmetic may need
// a distance test instead.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // An index other than 0 or 1 reads z; there is no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when lengths are only compared; the limit must then be squared too, so
    // a range of 5 is tested against 25.
    float sqrLength() const { return x * x + y * y + z * z; }
    // lookRotation() relies on the zero result to recognise a direction that is too short to use.
    Vec3 normalized() const { float l = length(); return l > 1e-5f ? *this / l : Vec3{}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: cross(right, up) is forward, and swapping the two flips the sign. The
    // length is the product of both lengths and the sine of the angle between them, so parallel
    // vectors give zero.
    static Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, unlike dot() and cross().
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) { t = mathf::clamp01(t); return a + (b - a) * t; }
    static Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 moveTowards(Vec3 cur, Vec3 target, float maxDelta);
    // Unsigned angle between two directions, in degrees.
    static float angle(Vec3 a, Vec3 b);
    static Vec3 slerp(Vec3 a, Vec3 b, float t);
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Starts as the identity rotation, with w = 1. Rotating a vector assumes unit length and does not
// normalise first. q and -q turn a vector the same way, yet == tells them apart, so angle() is the
// test for equal rotations.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }

    // The right-hand rotation acts first: for unit quaternions (a * b) * v equals a * (b * v) up
    // to rounding.
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;

    Quat inverse() const;
    Quat normalized() const;
    // Euler angles in degrees, each in [0, 360), as the engine reports them.
    Vec3 eulerAngles() const;
    // eulerAngles().y, bit for bit, for code that keeps only the heading.
    float headingDegrees() const;

    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    // The axis may have a length other than one, as it is normalised inside.
    static Quat angleAxis(float deg, Vec3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat fromToRotation(Vec3 from, Vec3 to);
    // For unit quaternions this is the cosine of half the angle between them; a negative value
    // means that one should be negated before blending, to go the shorter way.
    static float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float angle(const Quat& a, const Quat& b);
    static Quat slerp(const Quat& a, const Quat& b, float t);
    // Expects unit quaternions. A t outside 0 to 1 carries the turn on past either end.
    static Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
    // Blends straight and renormalises, which costs no trigonometry but does not turn evenly: over
    // a 90 degree turn, t = 0.25 gives about 21.6 degrees where slerp() gives 22.5.
    static Quat lerp(const Quat& a, const Quat& b, float t);
    static Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg);
};

// Quaternion products and normalising are on every transform read and
// write: defined here and always inlined (the compiler otherwise keeps one
// out-of-line copy that hands its result back through memory).
[[gnu::always_inline]] inline Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

[[gnu::always_inline]] inline Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    // For 90 degrees about up and v = forward, t is (1.414, 0, 0); t * w adds (1, 0, 0) and the
    // last cross product adds (0, 0, -1), which leaves right.
    Vec3 t = Vec3::cross(q, v) * 2.f;
    return v + t * w + Vec3::cross(q, t);
}

[[gnu::always_inline]] inline Quat Quat::inverse() const {
    // Dividing by the squared length makes the inverse hold for quaternions that are not of unit
    // length as well. One close to zero has no inverse and gives the identity.
    float n = x * x + y * y + z * z + w * w;
    if (n < 1e-12f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

[[gnu::always_inline]] inline Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion close to zero holds no direction to scale up, so it becomes the identity rather
    // than NaN.
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

// Starts as opaque black. Channels are not clamped, so sums and products may leave 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Alpha blends like the other channels: red to clear() at t = 0.5 gives (0.5, 0, 0, 0.5).
    static Color lerp(Color a, Color b, float t) {
        t = mathf::clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Tints channel by channel, alpha included; multiplying by white changes nothing.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// x and y are the lowest corner as long as width and height are not negative.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The low edges belong to the rect and the high edges do not, so a point on the border between
    // two neighbours falls in just one: x = 10 is outside a rect from 0 to 10 and inside the one
    // that starts at 10. A rect with zero or negative size contains nothing.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace platform
