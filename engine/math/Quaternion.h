#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z, w). The game turns things about the view axis (z) only, so
// z-angle helpers are the common way in and out; full quaternions are kept for level files.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }
    // A rotation of the given degrees about z.
    static Quaternion FromZ(float degrees);
    // A rotation from Euler angles in degrees (applied z, then x, then y).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion AngleAxis(float degrees, Vector3 axis);

    // Composition: (a * b) rotates by b first, then by a.
    Quaternion operator*(const Quaternion& o) const;
    // Rotates a vector.
    Vector3 operator*(Vector3 v) const;

    Quaternion Inverse() const;
    Quaternion Normalized() const;
    // Euler angles in degrees (0..360), matching Euler().
    Vector3 EulerAngles() const;
    // The angle about z in degrees, in (−180, 180].
    float ZDegrees() const;

    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Spherical interpolation along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
};

}  // namespace engine
