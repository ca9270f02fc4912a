/*
 * Checks the easing curves against tabled values: a loop runs each row at fixed points, at both
 * ends and outside the range, and a second test varies the overshoot of the back curves. The ends
 * are compared exactly and the points between with a tolerance. A new Ease value is covered only
 * once it has a row in kRows.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

namespace {
using engine::Ease;
using engine::EvaluateEase;

struct EaseRow {
    Ease ease;
    const char* name;
    // Values at t = 0.25, 0.5 and 0.75 from the standard formulas (overshoot 1.70158 for back curves).
    std::array<float, 3> mid;
};

const EaseRow kRows[] = {
    {Ease::Linear, "Linear", {0.25f, 0.5f, 0.75f}},
    {Ease::InQuad, "InQuad", {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, "OutQuad", {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, "InOutQuad", {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, "InCubic", {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, "OutCubic", {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, "InOutCubic", {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuint, "InQuint", {0.0009765625f, 0.03125f, 0.2373047f}},
    {Ease::OutQuint, "OutQuint", {0.7626953f, 0.96875f, 0.9990234f}},
    {Ease::InOutQuint, "InOutQuint", {0.015625f, 0.5f, 0.984375f}},
    {Ease::InSine, "InSine", {0.07612047f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, "OutSine", {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, "InOutSine", {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InBack, "InBack", {-0.06413656f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, "OutBack", {0.8174097f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, "InOutBack", {-0.09968184f, 0.5f, 1.099682f}},
};

TEST(EaseTest, EveryCurveMatchesTheStandardFormulasAtFixedPoints) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EvaluateEase(row.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EvaluateEase(row.ease, 0.25f), row.mid[0], 1e-6f);
        EXPECT_NEAR(EvaluateEase(row.ease, 0.5f), row.mid[1], 1e-6f);
        EXPECT_NEAR(EvaluateEase(row.ease, 0.75f), row.mid[2], 1e-6f);
        // Exactly 1, so that a finished tween sits exactly on its end value.
        EXPECT_EQ(EvaluateEase(row.ease, 1.0f), 1.0f);
        // Progress outside 0..1 is clamped.
        EXPECT_EQ(EvaluateEase(row.ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(row.ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, BackCurvesFollowTheirOvershoot) {
    // out-back with overshoot 2 at 0.5: 1 + 3 * (-0.5)^3 + 2 * (-0.5)^2 = 1.125; with 4: 1 + 5 * -0.125 + 1
    // = 1.375
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 2.0f), 1.125f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 4.0f), 1.375f, 1e-6f);
    // in-back with overshoot s is (s + 1) * t^3 - s * t^2, here 3 * 0.125 - 2 * 0.25 = -0.125.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 2.0f), -0.125f, 1e-6f);
    // No overshoot turns back into a plain cubic.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    EXPECT_EQ(EvaluateEase(Ease::InBack, 1.0f, 2.0f), 1.0f);
}

}  // namespace
