/*
 * Computes the vector and quaternion operations that need trigonometry or special cases: turning
 * between directions, converting to and from Euler angles, and blending rotations. Angles come in
 * and go out in degrees and are turned to radians around the maths calls. Near-zero lengths,
 * parallel directions and opposite directions are caught by small thresholds before a division or
 * a cross product would lose its meaning. The functions keep no state, and the rotation blends end
 * in slerpUnclamped() or in a renormalised straight blend.
 */
#include "platform/core/Math.h"

namespace platform {

Vec3 Vec3::moveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float len = d.length();
    // The tiny-length test guards the division below when maxDelta is 0. Going from the origin to
    // (3, 0, 4) with maxDelta 2, the length is 5 and the result is (1.2, 0, 1.6).
    if (len <= maxDelta || len < 1e-6f) return target;
    return cur + d / len * maxDelta;
}

float Vec3::angle(Vec3 a, Vec3 b) {
    float denom = std::sqrt(a.sqrLength() * b.sqrLength());
    if (denom < 1e-12f) return 0.f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return std::acos(mathf::clamp(dot(a, b) / denom, -1.f, 1.f)) * kRad2Deg;
}

// Turns the direction along the arc while the length changes linearly. From (2, 0, 0) to (0, 0, 4)
// at t = 0.5 the result has length 3 and points 45 degrees between the two.
Vec3 Vec3::slerp(Vec3 a, Vec3 b, float t) {
    t = mathf::clamp01(t);
    float la = a.length(), lb = b.length();
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float ang = angle(na, nb) * kDeg2Rad;
    float len = la + (lb - la) * t;
    if (ang < 1e-4f) return lerp(a, b, t);
    Vec3 axis = cross(na, nb);
    // Nearly equal directions have already returned, so a vanishing cross product here means
    // opposite ones. Many axes would do then; one perpendicular to na is built from a world axis
    // that na does not lie along.
    if (axis.sqrLength() < 1e-10f) {
        axis = cross(na, std::fabs(na.x) < 0.9f ? Vec3::right() : Vec3::up());
    }
    return Quat::angleAxis(ang * t * kRad2Deg, axis.normalized()) * na * len;
}

Quat Quat::angleAxis(float deg, Vec3 axis) {
    Vec3 a = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

namespace {
// angleAxis about an axis already of length one (normalising it would give
// back the very same numbers).
Quat mathTurnAboutUnitAxis(float deg, Vec3 a) {
    float h = deg * kDeg2Rad * 0.5f;
    // The sine of a zero (or -0) half angle is that very zero and its cosine
    // is 1, exactly: the zero axes of headings and clip keys need no call.
    if (h == 0.f) return {a.x * h, a.y * h, a.z * h, 1.f};
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}
}  // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz
    return mathTurnAboutUnitAxis(yDeg, Vec3::up()) * mathTurnAboutUnitAxis(xDeg, Vec3::right()) *
           mathTurnAboutUnitAxis(zDeg, Vec3::forward());
}

// Wraps an angle in degrees into [0, 360).
static float wrap360(float deg) {
    float a = std::fmod(deg, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added, so it is
    // folded to 0 here.
    if (a >= 360.f) a -= 360.f;
    return a;
}

// The same steps as eulerAngles() takes for y, without the other two angles.
float Quat::headingDegrees() const {
    Quat q = normalized();
    float m12 = 2.f * (q.y * q.z - q.w * q.x);
    float sx = mathf::clamp(-m12, -1.f, 1.f);
    float ey;
    // Past this limit x is within about 0.26 degrees of straight up or down, and m02 and m22,
    // which both carry a factor cos(x), are too small to give a heading. These steps must stay in
    // line with eulerAngles() to give identical bits.
    if (std::fabs(sx) < 0.99999f) {
        float m02 = 2.f * (q.x * q.z + q.w * q.y);
        float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
        ey = std::atan2(m02, m22);
    } else {
        float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        float m20 = 2.f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-m20, m00);
    }
    return wrap360(ey * kRad2Deg);
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    // Matrix of R = Ry * Rx * Rz; m12 = -sin(x).
    float m02 = 2.f * (q.x * q.z + q.w * q.y);
    float m12 = 2.f * (q.y * q.z - q.w * q.x);
    float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    float m10 = 2.f * (q.x * q.y + q.w * q.z);
    float m11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    float sx = mathf::clamp(-m12, -1.f, 1.f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        float m20 = 2.f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-m20, m00);
        ez = 0.f;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-10f) return identity();
    Vec3 r = Vec3::cross(up, f);
    if (r.sqrLength() < 1e-10f) {
        // Looking straight along `up`: pick any right that is perpendicular.
        r = Vec3::cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
        // The second cross product lays the chosen world axis into the plane perpendicular to f.
        // Looking straight up, r comes out as (1, 0, 0) and u as (0, 0, -1).
        r = Vec3::cross(f, r);
    }
    r = r.normalized();
    Vec3 u = Vec3::cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes its square root for a component that is large, so the division by s stays
    // well away from zero. A half turn about y has trace -1 and goes to the m11 branch, where s =
    // 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = Vec3::dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions have no usable cross product, so a half turn is made about an axis
    // perpendicular to a; up replaces right when a lies along x.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::cross(Vec3::right(), a);
        if (axis.sqrLength() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
        return angleAxis(180.f, axis);
    }
    Vec3 c = Vec3::cross(a, b);
    // The cross product has length sin and w is 1 + cos, which normalises to the half-angle form
    // without trigonometry. A zero input vector ends here as the identity.
    return Quat{c.x, c.y, c.z, 1.f + d}.normalized();
}

float Quat::angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Angles below
    // about 0.16 degrees are reported as 0.
    float d = std::fabs(dot(a.normalized(), b.normalized()));
    return d > 0.999999f ? 0.f : 2.f * std::acos(std::min(d, 1.f)) * kRad2Deg;
}

Quat Quat::slerpUnclamped(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float d = dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Below about 3.6 degrees of turn sin(th) is too small to divide by, and a straight blend is
    // practically the same.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat Quat::slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quat Quat::lerp(const Quat& a, const Quat& b0, float t) {
    t = mathf::clamp01(t);
    Quat b = dot(a, b0) < 0 ? Quat{-b0.x, -b0.y, -b0.z, -b0.w} : b0;
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat Quat::rotateTowards(const Quat& from, const Quat& to, float maxDeg) {
    float ang = angle(from, to);
    // Since angle() reports 0 for very small turns, the last fraction of a degree is covered in
    // one step.
    if (ang < 1e-4f) return to;
    return slerpUnclamped(from, to, std::min(1.f, maxDeg / ang));
}

}  // namespace platform
