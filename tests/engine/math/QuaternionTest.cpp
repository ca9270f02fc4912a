#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

TEST(QuaternionTest, ZAnglesRoundTripAndRotateVectors) {
    for (float deg : {0.0f, 30.0f, 90.0f, 179.0f, -45.0f, -170.0f}) {
        Quaternion q = Quaternion::FromZ(deg);
        EXPECT_NEAR(q.ZDegrees(), deg, 1e-3f) << deg;
        Vector3 v = q * Vector3{1, 0, 0};
        EXPECT_NEAR(v.x, std::cos(deg * 0.0174532925f), 1e-5f) << deg;
        EXPECT_NEAR(v.y, std::sin(deg * 0.0174532925f), 1e-5f) << deg;
    }
    Quaternion a = Quaternion::FromZ(30), b = Quaternion::FromZ(60);
    EXPECT_NEAR((a * b).ZDegrees(), 90.0f, 1e-3f);
    EXPECT_NEAR((a * a.Inverse()).w, 1.0f, 1e-6f);
    Vector3 e = Quaternion::Euler(0, 0, 270).EulerAngles();
    EXPECT_NEAR(e.z, 270.0f, 1e-3f);
}

}  // namespace

namespace {

// Two rotations are the same when they move the axes alike (q and −q are one rotation).
void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what) {
    for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
        Vector3 va = a * axis, vb = b * axis;
        EXPECT_NEAR(va.x, vb.x, 1e-4f) << what;
        EXPECT_NEAR(va.y, vb.y, 1e-4f) << what;
        EXPECT_NEAR(va.z, vb.z, 1e-4f) << what;
    }
}

TEST(QuaternionTest, EulerAnglesGiveBackTheSameRotation) {
    // Level files store whole quaternions; reading their angles back and building them again must not
    // turn anything, including near the x = ±90° poles.
    const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30}, {0, 180, 30}, {-30, 45, 200},
                             {89.9f, 0, 10}, {90, 30, 0},  {-90, 0, 45}, {0, 0, -90}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        Vector3 back = q.EulerAngles();
        for (float c : {back.x, back.y, back.z}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(back.x, back.y, back.z), q,
                           std::to_string(e.x) + "," + std::to_string(e.y) + "," + std::to_string(e.z));
    }
}

TEST(QuaternionTest, SlerpTakesTheShorterArc) {
    Quaternion a = Quaternion::FromZ(10), b = Quaternion::FromZ(100);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0), a, "start");
    ExpectSameRotation(Quaternion::Slerp(a, b, 1), b, "end");
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).ZDegrees(), 55.0f, 1e-3f);
    // 170° and −170° are 20° apart through 180°, not 340° through 0°.
    Quaternion c = Quaternion::FromZ(170), d = Quaternion::FromZ(-170);
    EXPECT_NEAR(std::fabs(Quaternion::Slerp(c, d, 0.5f).ZDegrees()), 180.0f, 1e-3f);
    // Nearly equal inputs still give a unit quaternion.
    Quaternion n = Quaternion::Slerp(a, Quaternion::FromZ(10.001f), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-5f);
}

}  // namespace
