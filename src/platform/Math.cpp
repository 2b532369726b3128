/*
 * Turns Euler angles into unit quaternions, combines a quaternion with a position and a scale into
 * a column-major matrix, and chains and inverts such matrices. Products apply the right-hand
 * operand first, for quaternions and matrices alike.
 */
#include "platform/Math.h"

#include <algorithm>
#include <numbers>

namespace platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

// axis must have length 1, or the result is not a unit quaternion. 90 degrees about y gives w = y
// = 0.707, from the half angle of 45.
Quat Quat::axisAngle(const Vec3& axis, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::fromEuler(const Vec3& degrees) {
    // z first, then x, then y: q = qy * qx * qz
    return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) *
           axisAngle({0, 0, 1}, degrees.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler for the z-x-y order; atan2 keeps x exact near +-90.
    const float sinX = 2.0f * (w * x - y * z);
    const float r02 = 2.0f * (x * z + w * y);
    const float r22 = 1.0f - 2.0f * (x * x + y * y);
    // Never negative, so x lies between -90 and 90 before wrapping; a turn of 120 about x comes
    // back as (60, 180, 180).
    const float cosX = std::sqrt(r02 * r02 + r22 * r22);
    const float ex = std::atan2(sinX, cosX);
    float ey = 0.0f;
    float ez = 0.0f;
    if (cosX > 1e-4f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // With x at +-90, y and z turn about the same axis, so z stays 0 and y takes both: (90,
        // 30, 10) gives (90, 20, 0).
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    // Brings an angle into 0 to 360: -30 becomes 330, and 359.9996 becomes 0, so rounding does not
    // show as a full turn.
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.0f);
        if (d < 0) d += 360.0f;
        if (d > 359.9995f) d = 0.0f;
        return d + 0.0f;  // no -0 in dumps
    };
    return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(const Vec3& v) const {
    const Quat p{0, v.x, v.y, v.z};
    // inverse() only negates x, y and z, so length is kept only for a unit quaternion.
    const Quat r = *this * p * inverse();
    return {r.x, r.y, r.z};
}

// The first three columns are the scaled axes after rotation, so a point is scaled, then rotated,
// then moved by t.
Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
    const Vec3 ax = r.rotate({s.x, 0, 0});
    const Vec3 ay = r.rotate({0, s.y, 0});
    const Vec3 az = r.rotate({0, 0, s.z});
    Mat4 out;
    out.m[0] = ax.x, out.m[1] = ax.y, out.m[2] = ax.z, out.m[3] = 0;
    out.m[4] = ay.x, out.m[5] = ay.y, out.m[6] = ay.z, out.m[7] = 0;
    out.m[8] = az.x, out.m[9] = az.y, out.m[10] = az.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + r] * o.m[c * 4 + k];
            out.m[c * 4 + r] = sum;
        }
    }
    return out;
}

Vec3 Mat4::point(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::vector(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

bool Mat4::inverse(Mat4& out) const {
    // Affine: invert the 3x3 part, then the translation.
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A zero scale on one axis gives 0; a uniform scale of 0.00005 gives about 1.25e-13 and is
    // refused too.
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    Mat4 r;
    r.m[0] = (e * i - f * h) * inv;
    r.m[4] = (c * h - b * i) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = (f * g - d * i) * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = (c * d - a * f) * inv;
    r.m[2] = (d * h - e * g) * inv;
    r.m[6] = (b * g - a * h) * inv;
    r.m[10] = (a * e - b * d) * inv;
    // vector() reads just the 3x3 part filled above; the inverse move is the old one taken through
    // it and negated.
    const Vec3 t = r.vector({m[12], m[13], m[14]});
    r.m[12] = -t.x, r.m[13] = -t.y, r.m[14] = -t.z;
    out = r;
    return true;
}

float smoothStep(float from, float to, float t) {
    // The ends are exact, so an animation lands on its very own start and end values.
    if (t >= 1.0f) return to;
    if (t <= 0.0f) return from;
    // From 0 to 10 at t = 0.25 this gives 10 * 0.0625 * 2.5 = 1.5625, a slow start.
    return from + (to - from) * (t * t * (3.0f - 2.0f * t));
}

}  // namespace platform
