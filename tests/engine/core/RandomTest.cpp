/*
 * Checks that the seeded random source repeats and stays in range, and that layer names map to
 * numbers and mask bits. Each random test seeds first, so its draws are the same on every run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, OneSeedGivesOneSequence) {
    // Mixes float, int and circle draws in one sequence, so a kind of draw that ignored the seed
    // would break the equality.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(static_cast<float>(Random::Range(0, 100)));
        out.push_back(Random::InsideUnitCircle().x);
        return out;
    };
    Random::Seed(1234);
    std::vector<float> a = draw();
    Random::Seed(1234);
    EXPECT_EQ(draw(), a);
    Random::Seed(4321);
    EXPECT_NE(draw(), a);
}

TEST(RandomTest, RangesKeepTheirEnds) {
    Random::Seed(1234);
    bool sawMin = false, sawMaxInt = false;
    for (int i = 0; i < 20000; ++i) {
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        int n = Random::Range(0, 3);  // the upper end is left out
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawMin |= n == 0;
        sawMaxInt |= n == 2;
        Vector2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.SqrMagnitude(), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin && sawMaxInt);
    EXPECT_EQ(Random::Range(5, 5), 5);  // an empty int range gives its lower end
    EXPECT_EQ(Random::Range(7.5f, 7.5f), 7.5f);
}

TEST(RandomTest, LayersHaveNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing such"), -1);
    LayerMask::Register(9, "Hot Item");
    EXPECT_EQ(LayerMask::LayerToName(9), "Hot Item");
    // The unknown name adds no bit: the mask is 16 + 512 = 528.
    EXPECT_EQ(LayerMask::GetMask({"Water", "Hot Item", "Nothing such"}), (1u << 4) | (1u << 9));
    // Numbers past the last layer are answered, not refused: 32 gives an empty mask and 40 an
    // empty name.
    EXPECT_EQ(LayerMask::Bit(32), 0u);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

}  // namespace
