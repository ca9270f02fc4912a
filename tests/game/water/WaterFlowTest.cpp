#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/water/WaterFlow.h"

using brimful::WaterFlow;

namespace {

constexpr float kRadius = 0.08f;

// The push on a drop at p from every other drop within reach, taken one by one: what the grid's cells
// must add up to (in their own order, so only nearly the same).
float BruteForce(const std::vector<WaterFlow::Entry>& drops, engine::Vector2 p, float radius) {
    float sum = 0.0f;
    for (const WaterFlow::Entry& e : drops) {
        const float dx = p.x - e.center.x, dy = p.y - e.center.y;
        const float d2 = dx * dx + dy * dy;
        const float reach = WaterFlow::kReach * (radius + e.radius);
        if (d2 >= reach * reach || d2 < 1e-12f) continue;
        const float d = std::sqrt(d2);
        sum += (1.0f - d / reach) * dx / d;
    }
    return sum;
}

TEST(WaterFlowTest, PushesAwayFromNeighboursWithinReach) {
    const float reach = WaterFlow::kReach * 2 * kRadius;
    struct Case {
        std::string name;
        std::vector<WaterFlow::Entry> others;
        float expected;
    };
    const std::vector<Case> cases = {
        {"alone", {}, 0.0f},
        {"a neighbour on the left", {{{-0.1f, 0}, kRadius}}, 1.0f - 0.1f / reach},
        {"a neighbour on the right", {{{0.1f, 0}, kRadius}}, -(1.0f - 0.1f / reach)},
        {"one on each side", {{{-0.1f, 0}, kRadius}, {{0.1f, 0}, kRadius}}, 0.0f},
        {"a neighbour just beyond reach", {{{reach * 1.001f, 0}, kRadius}}, 0.0f},
        {"a neighbour straight above", {{{0, 0.1f}, kRadius}}, 0.0f},
        {"another drop on the same spot", {{{0, 0}, kRadius}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WaterFlow::Entry> drops = c.others;
        drops.push_back({{0, 0}, kRadius});
        WaterFlow flow;
        flow.Build(drops);
        EXPECT_NEAR(flow.Imbalance({0, 0}, kRadius), c.expected, 1e-6f);
    }
}

// A crowd, packed and spread, so that cells hold runs of many drops (taken four at a time) and of few:
// every drop's push is what the drops within its reach give, one by one.
TEST(WaterFlowTest, ACrowdsPushesAreItsNeighboursSums) {
    std::mt19937 rng(1234);
    for (const float spread : {0.6f, 3.0f, 3000.0f}) {
        SCOPED_TRACE("spread " + std::to_string(spread));
        std::uniform_real_distribution<float> at(-spread, spread), size(0.5f * kRadius, kRadius);
        std::vector<WaterFlow::Entry> drops;
        for (int i = 0; i < 400; ++i)
            drops.push_back({{at(rng), at(rng)}, size(rng)});
        WaterFlow flow;
        flow.Build(drops);
        ASSERT_EQ(flow.Size(), drops.size());
        for (const WaterFlow::Entry& d : drops)
            EXPECT_NEAR(flow.Imbalance(d.center, d.radius), BruteForce(drops, d.center, d.radius), 1e-4f);
    }
}

}  // namespace
