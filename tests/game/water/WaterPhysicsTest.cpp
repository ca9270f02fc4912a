#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WaterFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/items/SleepStart.h"
#include "game/water/Glass.h"
#include "game/water/GlassTemplate.h"

using namespace engine;
using brimful::Glass;
using brimful::GlassTemplate;
using brimful::WaterDrop;

namespace watertest {
namespace {

// Small fast drops are where 2D physics fails. A woken glass stands on the ground; drops are fired at it
// at the speed of the fastest pour (a drop falling from the top of the view, 15 units per second).
class WaterPhysicsTest : public WaterTest {
protected:
    static constexpr float kPourSpeed = 15.0f;
    // Speed of a pour into a glass from above (a drop that has fallen about two units). Faster streams
    // into a filling glass squeeze a few drops deep into its walls for some steps.
    static constexpr float kPourInSpeed = 6.0f;
    static constexpr float kGroundTop = -3.0f;

    WaterPhysicsTest() {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, kGroundTop - 0.5f, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        GameObject* go = Instantiate(Resources::Load(GlassTemplate::Path), nullptr,
                                     {0, kGroundTop + GlassTemplate::OuterSize().y * 0.5f, 0}, Quaternion{});
        glass = go->GetComponent<Glass>();
        glass->Deserialize(R"({"colorDataName":"Red"})");
        Frames(1);
        glass->sleepStart->Simulate();
    }

    Vector2 GlassPos() const {
        Vector3 p = glass->transform()->Position();
        return {p.x, p.y};
    }
    float InnerHalfWidth() const {
        return GlassTemplate::OuterSize().x * 0.5f - GlassTemplate::WallThickness;
    }
    // Whether a point lies within the inside of the glass (below its rim).
    bool Inside(Vector2 p) const {
        Vector2 g = GlassPos();
        float halfH = GlassTemplate::OuterSize().y * 0.5f;
        return std::fabs(p.x - g.x) < InnerHalfWidth() && p.y > g.y - halfH + GlassTemplate::WallThickness &&
               p.y < g.y + halfH;
    }
    static Vector2 Pos(const WaterDrop* d) {
        Vector3 p = d->transform()->Position();
        return {p.x, p.y};
    }

    // Pours count drops into the glass from above its rim, three per frame.
    void PourIn(std::vector<WaterDrop*>& drops, int count, float speed,
                const std::function<void()>& eachFrame = {}) {
        const float top = GlassPos().y + GlassTemplate::OuterSize().y * 0.5f + 0.3f;
        int i = 0;
        while (i < count) {
            for (int k = 0; k < 3 && i < count; ++k, ++i) {
                float x = GlassPos().x - 0.35f + 0.35f * static_cast<float>(k);
                WaterDrop* d = Drop({x, top}, Blue);
                d->rig2D->SetVelocity({0, -speed});
                drops.push_back(d);
            }
            for (int f = 0; f < 3; ++f) {
                Frames(1);
                if (eachFrame) eachFrame();
            }
        }
    }

    Glass* glass = nullptr;
};

TEST_F(WaterPhysicsTest, NoDropPassesThroughAGlassWallAtTheFastestPour) {
    // From outside, straight at a wall and slanting down at it. The drops push the glass along; a drop
    // has passed through when its centre gets beyond the outer face of the wall it was fired at.
    struct Shot {
        const char* name;
        float side;  // -1: fired from the left, +1: from the right
        float height;
        Vector2 velocity;
    };
    const Vector2 outer = GlassTemplate::OuterSize();
    const Vector3 home = glass->transform()->Position();
    for (Shot s : {Shot{"level", -1, 0.5f, {kPourSpeed, 0}},
                   Shot{"slanting", -1, 0.95f, {kPourSpeed * 0.8f, -kPourSpeed * 0.6f}},
                   Shot{"from the right", 1, 0.4f, {-kPourSpeed, 0}}}) {
        SCOPED_TRACE(s.name);
        glass->rb->SetPosition({home.x, home.y});
        glass->rb->SetRotation(0);
        glass->rb->SetVelocity({0, 0});
        std::vector<WaterDrop*> drops;
        // Drops that rose above the rim before getting past the wall went over it (the pile at the wall
        // climbs it, as water does), not through it.
        std::vector<bool> wentOver;
        int through = 0;
        auto count = [&] {
            const float face = GlassPos().x + s.side * outer.x * 0.5f;
            const float rim = GlassPos().y + outer.y * 0.5f;
            wentOver.resize(drops.size(), false);
            for (size_t i = 0; i < drops.size(); ++i) {
                const Vector2 p = Pos(drops[i]);
                const bool past = -s.side * (p.x - face) > GlassTemplate::WallThickness * 0.5f;
                if (!past && p.y > rim) wentOver[i] = true;
                if (past && p.y < rim && !wentOver[i]) ++through;
            }
        };
        for (int i = 0; i < 40; ++i) {
            const float startX = home.x + s.side * 2.0f;
            const float y = kGroundTop + outer.y * s.height + 0.02f * static_cast<float>(i % 5);
            WaterDrop* d = Drop({startX, y}, Blue);
            d->rig2D->SetVelocity(s.velocity);
            drops.push_back(d);
            Frames(1);
            count();
        }
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            count();
        }
        EXPECT_EQ(through, 0);
        for (WaterDrop* d : drops)
            spawner->Unspawn(d->gameObject());
    }
    // From inside: a pour into the glass leaves it only over the rim (splashes), never through a wall or
    // the bottom.
    glass->rb->SetPosition({home.x, home.y});
    glass->rb->SetVelocity({0, 0});
    Frames(1);
    std::vector<WaterDrop*> drops;
    std::vector<bool> wasInside;
    int leaks = 0;
    auto watch = [&] {
        const float rim = GlassPos().y + outer.y * 0.5f;
        wasInside.resize(drops.size(), false);
        for (size_t i = 0; i < drops.size(); ++i) {
            const bool in = Inside(Pos(drops[i]));
            if (wasInside[i] && !in && Pos(drops[i]).y < rim - brimful::WaterDropTemplate::Radius) {
                ++leaks;
            }
            wasInside[i] = in;
        }
    };
    PourIn(drops, 60, kPourInSpeed, [&] {
        // The pour adds drops between frames; the newest are watched from the next frame on.
        watch();
    });
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        watch();
    }
    EXPECT_EQ(leaks, 0);
    int inside = 0;
    for (WaterDrop* d : drops)
        if (Inside(Pos(d))) ++inside;
    EXPECT_GT(inside, 50);
}

TEST_F(WaterPhysicsTest, APourSettlesWithoutJitterAndSleepingDropsStillFillTheTriggers) {
    std::vector<WaterDrop*> drops;
    PourIn(drops, 90, 4.0f);
    Frames(300);  // 6 s to come to rest
    std::vector<Vector2> before;
    for (WaterDrop* d : drops)
        before.push_back(Pos(d));
    const Vector2 glassBefore = GlassPos();
    Frames(50);
    float most = 0;
    for (size_t i = 0; i < drops.size(); ++i)
        most = std::max(most, Vector2::Distance(before[i], Pos(drops[i])));
    EXPECT_LT(most, 0.005f) << "drops still move after settling";
    EXPECT_LT(Vector2::Distance(glassBefore, GlassPos()), 0.005f);
    // Resting drops go to sleep (a deep pile may hold a few awake; those are put to sleep here, so that
    // every drop the glass samples below is asleep).
    for (WaterDrop* d : drops)
        d->rig2D->Sleep();
    glass->rb->Sleep();
    for (WaterDrop* d : drops)
        ASSERT_TRUE(d->rig2D->IsSleeping());
    // The glass wants red and holds blue: not filled. Wanting blue, it sees the sleeping drops.
    EXPECT_FALSE(glass->IsSmiling());
    EXPECT_FLOAT_EQ(glass->Volume(), 0.0f);
    glass->data.colorDataIndex = Blue;
    Frames(1);
    int asleep = 0;
    for (WaterDrop* d : drops)
        asleep += d->rig2D->IsSleeping() ? 1 : 0;
    EXPECT_EQ(asleep, static_cast<int>(drops.size()));
    EXPECT_TRUE(glass->IsSmiling());
}

// Water levels out and spills. A glass on the ground is poured fuller than it holds, one drop a frame;
// 3 s after the last drop its surface is level (the tops of the highest drop of each narrow column across
// the inside differ by at most two drop diameters) and nothing stands above the rim (what was above ran
// over). Equal frictionless circles would stack into a lattice and stand in a heap, like sand.
TEST_F(WaterPhysicsTest, AnOverfilledGlassLevelsOutAndSpillsOverItsRim) {
    struct Pour {
        const char* name;
        float offset;  // from the glass's centre, along x
        Vector2 velocity;
    };
    constexpr int kDrops = 130;
    constexpr int kSettleFrames = 150;  // 3 s after the last drop
    const float diameter = 2.0f * brimful::WaterDropTemplate::Radius;
    const int columns = static_cast<int>(2.0f * InnerHalfWidth() / diameter);
    const float columnWidth = 2.0f * InnerHalfWidth() / static_cast<float>(columns);
    const float outerHalfH = GlassTemplate::OuterSize().y * 0.5f;
    const Vector3 home = glass->transform()->Position();
    for (Pour p : {Pour{"down the middle", 0.0f, {0, -4.0f}},
                   Pour{"slanting in from the left", -0.3f, {1.5f, -4.0f}}}) {
        SCOPED_TRACE(p.name);
        glass->rb->SetPosition({home.x, home.y});
        glass->rb->SetRotation(0);
        glass->rb->SetVelocity({0, 0});
        Frames(1);
        std::vector<WaterDrop*> drops;
        const float top = GlassPos().y + outerHalfH + 0.4f;
        for (int i = 0; i < kDrops; ++i) {
            WaterDrop* d = Drop({GlassPos().x + p.offset, top}, Blue);
            d->rig2D->SetVelocity(p.velocity);
            drops.push_back(d);
            Frames(1);
        }
        Frames(kSettleFrames);

        const Vector2 g = GlassPos();
        const float rim = g.y + outerHalfH;
        const float floor = g.y - outerHalfH + GlassTemplate::WallThickness;
        std::vector<float> columnTop(static_cast<size_t>(columns), -1e9f);
        int aboveRim = 0, ranOver = 0;
        for (WaterDrop* d : drops) {
            const Vector2 at = Pos(d);
            const float r = brimful::WaterDropTemplate::Radius * d->transform()->LocalScale().x;
            const float x = at.x - (g.x - InnerHalfWidth());
            if (x < 0 || x >= 2.0f * InnerHalfWidth() || at.y < floor) {
                ++ranOver;
                continue;
            }
            auto& t =
                columnTop[static_cast<size_t>(std::min(columns - 1, static_cast<int>(x / columnWidth)))];
            t = std::max(t, at.y + r);
            if (at.y - r > rim) ++aboveRim;
        }
        const auto [low, high] = std::minmax_element(columnTop.begin(), columnTop.end());
        EXPECT_LE(*high - *low, 2.0f * diameter) << "the surface is not level";
        EXPECT_EQ(aboveRim, 0) << "drops stand above the rim";
        // The glass was poured full: its surface is near the rim, and the surplus left it.
        EXPECT_GT(*low, rim - 2.0f * diameter);
        EXPECT_GT(ranOver, 0);
        for (WaterDrop* d : drops)
            spawner->Unspawn(d->gameObject());
    }
}

}  // namespace
}  // namespace watertest
