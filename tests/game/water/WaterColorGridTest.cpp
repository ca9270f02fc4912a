/*
 * Checks when a drop may leave out its neighbour query because the grid can rule out every other
 * colour in reach. Entries go in through a build, later ones are added to it, and the grid is then
 * asked about a point together with one colour or a set of colours. A yes promises that the query
 * would find nothing of interest, so whenever the grid cannot be sure the expected answer is no.
 * An unneeded no costs only a query, while a wrong yes would lose a contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/water/WaterColorGrid.h"

using brimful::WaterColorGrid;
using Entry = WaterColorGrid::Entry;

namespace {

// A drop of the usual size is in reach when its centre is closer than 0.1 + 0.08 = 0.18. That is
// also the cell width, so such a drop lies in the asker's own cell or one bordering it.
constexpr float kQuery = 0.1f;
constexpr float kRadius = 0.08f;  // cells are then 0.18 wide

Entry At(float x, float y, int colour, float radius = kRadius) {
    return {{x, y}, radius, colour};
}

// Whether a drop of colour 0 (or the case's colour) at a point may skip its neighbour query.
TEST(WaterColorGridTest, AnswersOnlyWhenNoOtherColourCanBeFound) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string name;
        std::vector<Entry> built, added;
        engine::Vector2 at;
        int colour;
        bool only;
    };
    // Wide drops reach past neighbouring cells: with radius 1 the reach is 0.1 + 1 = 1.1, so one
    // at distance 1 forces a no and one at distance 3 does not. Positions, radii or colours the
    // grid cannot place must also give a no.
    const std::vector<Case> cases = {
        {"alone", {At(0.05f, 0.05f, 0)}, {}, {0.05f, 0.05f}, 0, true},
        {"among its own colour",
         {At(0.05f, 0.05f, 0), At(0.1f, 0.1f, 0), At(0.2f, 0, 0)},
         {},
         {0.05f, 0.05f},
         0,
         true},
        {"another colour in the same cell",
         {At(0.05f, 0.05f, 0), At(0.1f, 0.05f, 1)},
         {},
         {0.05f, 0.05f},
         0,
         false},
        {"another colour just over a cell border",
         {At(0.179f, 0, 0), At(0.181f, 0, 1)},
         {},
         {0.179f, 0},
         0,
         false},
        {"another colour over the border at zero",
         {At(-0.001f, -0.001f, 0), At(0.001f, 0.001f, 1)},
         {},
         {-0.001f, -0.001f},
         0,
         false},
        {"another colour two cells away", {At(0.05f, 0, 0), At(0.5f, 0, 1)}, {}, {0.05f, 0}, 0, true},
        {"a colour gained after the build",
         {At(0.05f, 0, 0), At(0.1f, 0, 0)},
         {At(0.1f, 0, 2)},
         {0.05f, 0},
         0,
         false},
        {"a colour gained after the build beyond its cells",
         {At(0.05f, 0, 0)},
         {At(0.4f, 0, 2)},
         {0.3f, 0},
         0,
         false},
        {"drops too far apart for one array of cells",
         {At(0, 0, 0), At(2000.0f, 0, 1), At(2000.05f, 0, 0)},
         {},
         {2000.0f, 0},
         1,
         false},
        {"drops too far apart, only its own colour near",
         {At(0, 0, 0), At(2000.0f, 0, 1), At(2000.05f, 0, 1)},
         {},
         {2000.0f, 0},
         1,
         true},
        {"a wide drop of another colour in reach", {At(0, 0, 0), At(1.0f, 0, 1, 1.0f)}, {}, {0, 0}, 0, false},
        {"a wide drop of another colour out of reach",
         {At(0, 0, 0), At(3.0f, 0, 1, 1.0f)},
         {},
         {0, 0},
         0,
         true},
        {"a drop of unknown reach", {At(0, 0, 0), At(50.0f, 0, 1, inf)}, {}, {0, 0}, 0, false},
        {"a drop at no finite place", {At(0, 0, 0), At(nan, 0, 1)}, {}, {0, 0}, 0, false},
        {"a colour index the grid cannot name", {At(0, 0, 70)}, {}, {0, 0}, 70, false},
        {"a negative colour index", {At(0, 0, -1)}, {}, {0, 0}, -1, false},
        {"a question at no finite place", {At(0, 0, 0)}, {}, {nan, 0}, 0, false},
    };
    // One grid serves all cases, so each build must drop what the last one held. The wide drop at
    // 1.0 would otherwise still turn the following case, which expects a yes, into a no.
    WaterColorGrid grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.Build(c.built, kQuery);
        // Adding does not take out the older entry: in the first case with an addition, the place
        // at 0.1 then holds both colour 0 and colour 2.
        for (const Entry& e : c.added)
            grid.Add(e);
        EXPECT_EQ(grid.OnlyColorNear(c.at, c.colour), c.only);
    }
}

// A set of colours none of which a drop's contact can change: only drops outside the set make it look.
TEST(WaterColorGridTest, AnswersForASetOfColours) {
    const uint64_t set = WaterColorGrid::ColorBit(0) | WaterColorGrid::ColorBit(1);
    struct Case {
        std::string name;
        std::vector<Entry> built;
        uint64_t colors;
        bool only;
    };
    // The two wide drops differ only in colour, so the answer must follow from the set and not
    // from their size.
    const std::vector<Case> cases = {
        {"both colours of the set", {At(0, 0, 0), At(0.05f, 0, 1)}, set, true},
        {"a colour outside the set", {At(0, 0, 0), At(0.05f, 0, 1), At(0.1f, 0, 2)}, set, false},
        {"a wide drop of the set in reach", {At(0, 0, 0), At(1.0f, 0, 1, 1.0f)}, set, true},
        {"a wide drop outside the set in reach", {At(0, 0, 0), At(1.0f, 0, 2, 1.0f)}, set, false},
        {"an unnamed colour, even asked for",
         {At(0, 0, 0), At(0.05f, 0, 70)},
         set | WaterColorGrid::ColorBit(70),
         false},
        {"an empty set with nothing near", {At(2, 2, 0)}, 0, true},
    };
    WaterColorGrid grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.Build(c.built, kQuery);
        EXPECT_EQ(grid.OnlyColorsNear({0, 0}, c.colors), c.only);
    }
}

TEST(WaterColorGridTest, WithoutABuildNothingIsSkipped) {
    WaterColorGrid grid;
    EXPECT_FALSE(grid.OnlyColorNear({0, 0}, 0));
    grid.Build({At(0, 0, 0)}, kQuery);
    EXPECT_TRUE(grid.OnlyColorNear({0, 0}, 0));
    grid.Clear();
    // An addition without a build must not make the grid count as built, or it would answer yes
    // from a partial picture.
    grid.Add(At(0, 0, 0));
    EXPECT_FALSE(grid.Built());
    EXPECT_FALSE(grid.OnlyColorNear({0, 0}, 0));
}

// Many drops in many cells: the table grows and still answers for every one of them.
TEST(WaterColorGridTest, ACrowdOfTwoColoursKeepsEveryBorderBetweenThem) {
    std::vector<Entry> drops;
    // Columns stand 0.05 apart and change colour between 1.45 and 1.5, so the border is at 1.475.
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            drops.push_back(At(0.05f * i, 0.05f * j, i < 30 ? 0 : 1));
    WaterColorGrid grid;
    grid.Build(drops, kQuery);
    for (const Entry& d : drops) {
        // Within reach of the other colour (centres closer than the query radius plus a drop's radius)
        // the answer must be no; far from it, yes.
        const float border = 0.05f * 29.5f;
        const float gap = std::fabs(d.center.x - border);
        if (gap < kQuery + kRadius) {
            EXPECT_FALSE(grid.OnlyColorNear(d.center, d.colorIndex)) << d.center.x;
        } else if (gap > 3 * (kQuery + kRadius)) {
            // Gaps from 0.18 to 0.54 go unchecked, as a cautious no is allowed there. The column
            // at 0.9, with a gap of 0.575, must get a yes.
            EXPECT_TRUE(grid.OnlyColorNear(d.center, d.colorIndex)) << d.center.x;
        }
    }
}

}  // namespace
