#include <gtest/gtest.h>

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
