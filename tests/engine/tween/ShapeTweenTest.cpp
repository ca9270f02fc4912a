#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"

namespace tweentest {
namespace {
using namespace engine;

class ShapeTweenTest : public TweenTest {
protected:
    Transform* MakeTransform() { return GameObject::Create("shape")->transform(); }
};

TEST_F(ShapeTweenTest, PunchesReturnExactlyToTheStart) {
    struct Case {
        const char* name;
        float duration;
        int vibrato;
        float elasticity;
    };
    // The press feedback, the hand's bounce, a bar's quick punch and a long one with many swings.
    const Case cases[] = {{"press", 0.2f, 1, 1.0f},
                          {"hand", 0.5f, 1, 1.0f},
                          {"bar", 0.25f, 10, 1.0f},
                          {"no elasticity", 0.3f, 10, 0.0f},
                          {"many swings", 1.0f, 25, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeTransform();
        t->SetLocalPosition({0.3f, -1.7f, 0.1f});
        t->SetLocalScale({1.2f, 0.8f, 1.0f});
        t->SetLocalRotation(Quaternion::FromZ(33.0f));
        const Vector3 pos = t->LocalPosition(), scale = t->LocalScale();
        const float angle = t->LocalRotation().ZDegrees();
        Tweens::PunchPosition(t, {0, 20, 0}, c.duration, c.vibrato, c.elasticity);
        Tweens::PunchScale(t, scale * -0.15f, c.duration, c.vibrato, c.elasticity);
        Tweens::PunchRotation(t, 15.0f, c.duration, c.vibrato, c.elasticity);
        float highest = pos.y, smallest = scale.x;
        int frames = static_cast<int>(std::lround(c.duration / 0.02f));
        for (int i = 0; i < frames - 1; ++i) {
            Frames(1);
            highest = std::max(highest, t->LocalPosition().y);
            smallest = std::min(smallest, t->LocalScale().x);
        }
        // It did punch on the way...
        EXPECT_GT(highest, pos.y + 5.0f);
        EXPECT_LT(smallest, scale.x - 0.05f);
        Frames(1);
        // ...and ends exactly where it began.
        EXPECT_EQ(t->LocalPosition(), pos);
        EXPECT_EQ(t->LocalScale(), scale);
        EXPECT_FLOAT_EQ(t->LocalRotation().ZDegrees(), angle);
        EXPECT_FALSE(Tweens::IsTweening(t));
    }
}

TEST_F(ShapeTweenTest, PunchPeaksAtThePunchAndSwingsBackByTheElasticity) {
    Box box;
    // vibrato 10 over 0.3 s: three moves (out, back past the start, home), linear to read the keyframes.
    Tweens::Punch(box.Get(), box.Set(), 3.0f, 0.3f, 10, 0.5f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(box.value, 3.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(box.value, -3.0f * 0.5f * (2.0f / 3.0f), 1e-4f);
    Frames(5);
    EXPECT_EQ(box.value, 0.0f);
}

TEST_F(ShapeTweenTest, PunchDoneEarlyStillEndsAtTheStart) {
    Transform* t = MakeTransform();
    t->SetLocalScale({2, 2, 2});
    Tweens::PunchScale(t, {-0.3f, -0.3f, -0.3f}, 0.2f, 1, 1.0f).SetUnscaledTime();
    Frames(3);
    // The press feedback completes any running tween of the transform before punching again.
    EXPECT_EQ(Tweens::Complete(t), 1);
    EXPECT_EQ(t->LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(ShapeTweenTest, ShakeEndsAtTheStartAndStaysWithinItsStrength) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({1, 1, 0});
    Tweens::ShakePosition(t, 0.5f, {0.2f, 0.1f, 0.0f}, 20);
    float farthestX = 0, farthestY = 0;
    bool moved = false;
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        Vector3 d = t->LocalPosition() - Vector3{1, 1, 0};
        farthestX = std::max(farthestX, std::fabs(d.x));
        farthestY = std::max(farthestY, std::fabs(d.y));
        moved = moved || d.SqrMagnitude() > 1e-6f;
        EXPECT_EQ(d.z, 0.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(farthestX, 0.2f + 1e-5f);
    EXPECT_LE(farthestY, 0.1f + 1e-5f);
    Frames(1);
    EXPECT_EQ(t->LocalPosition(), (Vector3{1, 1, 0}));
}

TEST_F(ShapeTweenTest, LinearPathMovesAtAnEvenSpeedThroughEveryPoint) {
    Transform* t = MakeTransform();
    // Segments of lengths 1, 2 and 1 from the start at the origin: 4 units in 0.4 s.
    std::vector<Vector3> points{{1, 0, 0}, {1, 2, 0}, {2, 2, 0}};
    Tweens::Path(t, points, 0.4f).SetEase(Ease::Linear);
    Frames(5);  // 1 unit along: the first point
    EXPECT_NEAR(Vector3::Distance(t->Position(), {1, 0, 0}), 0.0f, 1e-4f);
    Frames(10);  // 3 units along: the second point
    EXPECT_NEAR(Vector3::Distance(t->Position(), {1, 2, 0}), 0.0f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(Vector3::Distance(t->Position(), {1.4f, 2, 0}), 0.0f, 1e-4f);
    Frames(3);
    EXPECT_EQ(t->Position(), (Vector3{2, 2, 0}));
}

TEST_F(ShapeTweenTest, CurvedPathPassesNearItsPointsAndEndsOnTheLast) {
    Transform* t = MakeTransform();
    std::vector<Vector3> points{{1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    float nearest = 1e9f;
    Tweens::Path(t, points, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear);
    for (int i = 0; i < 49; ++i) {
        Frames(1);
        nearest = std::min(nearest, Vector3::Distance(t->Position(), {2, 0, 0}));
        // A curve through (1, 1), (2, 0) and (3, 1) never strays far below the middle point.
        EXPECT_GT(t->Position().y, -0.3f);
    }
    EXPECT_LT(nearest, 0.05f);
    Frames(1);
    EXPECT_EQ(t->Position(), (Vector3{3, 1, 0}));
}

TEST_F(ShapeTweenTest, SpeedBasedPathTakesItsLengthOverTheSpeed) {
    Transform* t = MakeTransform();
    // The hint pencil traces at 1 unit per second: a path of length 0.5 takes 25 frames.
    TweenHandle h =
        Tweens::Path(t, {{0.3f, 0, 0}, {0.3f, 0.2f, 0}}, 1.0f).SetSpeedBased().SetEase(Ease::InOutQuad);
    Frames(24);
    EXPECT_TRUE(h);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(t->Position(), (Vector3{0.3f, 0.2f, 0}));
}

TEST_F(ShapeTweenTest, JumpsHopToTheirPowerAndLandOnTheEnd) {
    Transform* t = MakeTransform();
    t->SetPosition({0, 1, 0});
    Tweens::Jump(t, {4, 1, 0}, 2.0f, 1, 0.4f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_NEAR(t->Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(t->Position().y, 3.0f, 1e-4f);
    Frames(10);
    EXPECT_EQ(t->Position(), (Vector3{4, 1, 0}));

    // Two hops back onto the same place: down to the start between them.
    Box unused;
    (void)unused;
    Tweens::LocalJump(t, {4, 1, 0}, 1.0f, 2, 0.4f);
    Frames(5);
    EXPECT_NEAR(t->LocalPosition().y, 2.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(t->LocalPosition().y, 1.0f, 1e-4f);
    Frames(10);
    EXPECT_EQ(t->LocalPosition(), (Vector3{4, 1, 0}));
}

TEST_F(ShapeTweenTest, ShapedTweensRefuseFromValues) {
    Transform* t = MakeTransform();
    Tweens::PunchScale(t, {1, 1, 1}, 0.2f).From();
    EXPECT_TRUE(log_.HasError("This kind of tween has no from-value; From ignored"));
    EXPECT_EQ(t->LocalScale(), (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace tweentest
