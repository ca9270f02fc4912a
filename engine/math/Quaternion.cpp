#include "engine/math/Quaternion.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {
namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}
}  // namespace

Quaternion Quaternion::FromZ(float degrees) {
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    return {0.0f, 0.0f, std::sin(h), std::cos(h)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q×v) + 2(q×(q×v))
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0.0f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 1e-9f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = Y * X * Z, read from the rotation matrix. x comes from atan2 of its sine
    // and cosine rather than asin, which loses most of its precision near ±90°.
    float sinX = 2.0f * (w * x - y * z);
    float r10 = 2.0f * (x * y + w * z);
    float r11 = 1.0f - 2.0f * (x * x + z * z);
    float cosX = std::sqrt(r10 * r10 + r11 * r11);
    float ex = std::atan2(sinX, cosX) * Mathf::Rad2Deg;
    float ey, ez;
    if (cosX < 1e-5f) {
        // At x = ±90° the y and z turns share one axis (their matrix terms vanish): the whole turn is
        // read as y, with z = 0.
        float r00 = 1.0f - 2.0f * (y * y + z * z);
        float r01 = 2.0f * (x * y - w * z);
        ey = std::atan2(std::copysign(1.0f, sinX) * r01, r00) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
        ez = std::atan2(r10, r11) * Mathf::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

float Quaternion::ZDegrees() const {
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
    return ez <= -180.0f ? ez + 360.0f : ez;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s;
    float wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
