#include <gtest/gtest.h>

#include <string>

#include "PropsFixture.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider2D.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "game/items/GroundShape2D.h"
#include "game/items/ItemShape2D.h"

using namespace engine;
using brimful::GroundShape2D;
using brimful::ItemShape2D;
using brimful::PropTemplates;

namespace {

using propstest::PropsTest;

constexpr const char* kGround = "Brimful.GroundShape2D";
constexpr const char* kSolid = "Brimful.ItemShape2D";

// Three ground points: a curved one with tangents, a linear one with tangents it must still take, and a
// plain one; heights other than the renderer's default.
constexpr const char* kGroundData =
    R"({"points":[)"
    R"({"tangentMode":1,"position":{"x":-3.0,"y":0.0},"leftTangent":{"x":-0.5,"y":0.0},)"
    R"("rightTangent":{"x":0.5,"y":0.25},"height":0.5,"spriteIndex":0},)"
    R"({"tangentMode":0,"position":{"x":3.0,"y":0.0},"leftTangent":{"x":-0.25,"y":0.0},)"
    R"("rightTangent":{"x":0.0,"y":-0.25},"height":2.0,"spriteIndex":1},)"
    R"({"tangentMode":0,"position":{"x":0.0,"y":-2.0},"leftTangent":{"x":0.0,"y":0.0},)"
    R"("rightTangent":{"x":0.0,"y":0.0},"height":1.0,"spriteIndex":1}]})";

TEST_F(PropsTest, AGroundShapeWithoutPointsKeepsItsTemplateSplineAndBakesItsCollider) {
    for (const char* data : {"", R"({"points":[]})", "{}"}) {
        SCOPED_TRACE(data);
        auto* ground = SpawnAs<GroundShape2D>(PropTemplates::GroundPath, {0, 0}, 0.0f, {{kGround, data}});
        ASSERT_NE(ground, nullptr);
        const Spline& spline = ground->spriteShape->spline;
        ASSERT_EQ(spline.GetPointCount(), 4);
        EXPECT_EQ(spline.GetPosition(1).x, 5.0f);
        EXPECT_EQ(spline.GetSpriteIndex(0), PropTemplates::GroundTopSprite);
        auto* collider = ground->GetComponent<SplineShapeCollider>();
        Frames(1);
        // Baked once, when its data was read.
        EXPECT_EQ(collider->GenerationCount(), 1);
        EXPECT_NE(collider->GeneratedCollider(), nullptr);
        EXPECT_TRUE(ground->spriteShape->IsBaked());
        EXPECT_FALSE(collider->UpdateCollider());
        engine::Destroy(ground->gameObject());
        Frames(1);
    }
}

// Ground shapes that reach far out. The edge strip is cut at each repeat of its sprite, and the walk along
// it once stopped moving a hundred units out (the repeat's end rounded onto its start), filling memory
// until the process was killed; the fill is cut at the cells of each triangle's box, and a tangent far out
// made slivers across a huge box whose cells took minutes; a strip whose points ran out beyond what a float
// measures was cut into millions of pieces. Each is built in bounded pieces now.
TEST_F(PropsTest, AGroundShapeReachingFarIsBuiltInBoundedPieces) {
    auto point = [](float x, float y, int mode = 0, float tangentY = 0.4f) {
        return R"({"tangentMode":)" + std::to_string(mode) + R"(,"position":{"x":)" + std::to_string(x) +
               R"(,"y":)" + std::to_string(y) +
               R"(},"leftTangent":{"x":-1,"y":0.4},"rightTangent":{"x":0.3,"y":)" + std::to_string(tangentY) +
               R"(},"height":1.0,"spriteIndex":0})";
    };
    const std::string cases[] = {
        // The shapes the fuzzer found: one point 136 units out; a tangent 4e12 units long.
        R"({"points":[)" + point(-5, 2.2f, 1) + "," + point(-136, -0.6f, 1) + "," + point(-1, -0.65f) + "," +
            point(-0.9f, -5.2f) + "]}",
        R"({"points":[)" + point(-5, 2.2f, 1) + "," + point(-1.6f, -0.6f, 1, 4.44e12f) + "," +
            point(-1, -0.65f) + "," + point(-0.9f, -5.2f) + "]}",
        R"({"points":[)" + point(-400, 0) + "," + point(400, 0) + "," + point(400, -3) + "," +
            point(-400, -3) + "]}",
        R"({"points":[)" + point(0, 999) + "," + point(0, -999) + "," + point(3, 0) + "]}",
        // The fuzzer's shape whose fill reached so far (a point 1e35 units out) that even the largest tile
        // left cell numbers no int holds.
        R"x({"points":[{"tangentMode":1,"positison":{"x":-5.0,"y":4.2},"leftTangenq":{"x":-0.5,"y":0},)x"
        R"x("rightTangent":{"x":1.4,"y":-0.3},"he_ght":1.0,"spriteIndex":0},{"tangentMode":1,"position)x"
        R"x(":{"x":-1.7,"y":-0.6},"leftTangent":{"x":-1.0,"y":0.4},"rightTangent":{"x":5.3,"y":0},"hei)x"
        R"x(ght":0.0,"spriteIndex":0},{"tYngentMode":0,"position":{"x":-2.0,"y":-0.65},"leftTangent":{)x"
        R"x("x":0,"y":0},"rightTangent":{"x":0,"y":0},"height":1.0,"spriteIndex":0},{"tteIeftTangent":)x"
        R"x({"x":0,"y":0},"rightTangent":{"x":0,"y":0},"height":1.0,"spriteIndex":1},{"tangentMode":0,)x"
        R"x("position":{"x":-2.0,"y":-6.2},"lghtTangent":{"x":0,"y":0},"htTangent":{"x":1.4,"y":-0.3},)x"
        R"x("he_ght":1.0,"spriteIndex":0},{"tangentMode":1,"position":{"x":-1.7,"y":-0.6},"leftTangent)x"
        R"x(":{"x":-1.0,"y":0.4},"rightTangent":{"x":5.3,"y":0},"height":0.0,"spriteIndex":0},{"tYngen)x"
        R"x(tMode":0,"position":{"x":-2.0,"y":-0.65},"leftTangent":{"x":0,"y":0},"eftTangent":{"x":0,")x"
        R"x(y":0},"rightTangent":{"x":0,"y":0},"htTangent":{"x":1.4,"y":-0.3},"he_ght":1.0,"spriteInde)x"
        R"x(x":0},{"tangentMode":1,"position":{"x":-0.7,"y":-111111111111111111111111111111111110.6},")x"
        R"x(leftTangent":{"x":-1.0,"y":0.4},"rightTangent":{"x":5.3,"y":0},"height":0.0,"spriteIndex":)x"
        R"x(0},{"tYngentMode":0,"position":{"x":-2.0,"y":-0.65},"leftTangent":{"x":0,"y":0},"rightTMod)x"
        R"x(e":1,"position":{"x":-0.7,"y":-111111111111111111111111111111111110.6},"leftTangent":{"x":)x"
        R"x(-1.0,"y":0.4},"rightTangent":{"x":5.3,"y":0},"height":0.0,"spriteIndex":0},{"tYngentMode":)x"
        R"x(0,"position":{"x":-2.0,"y":-0.65},"leftTangent":{"x":0,"y":0},"rightTangent":{"x":0,"y":0})x"
        R"x(,"height":1.0,"ndex":1}]})x",
        // The fuzzer's shape with a tangent 3e20 units long: the strip's points ran so far out that their
        // distances were no float, and the whole strip was cut at a tile too short for its length (25 s
        // and 3 GB). Such a part of the strip is left out.
        R"x({"points":[{"tangentMode":1,"pos@ition":{"x":-5.0,"y":2.2},"leftTangent":{"x":-0.5,"y":0},")x"
        R"x(rightTangent":{"x":1.4,"y":-0.3},"height":1.0,"spriteIndftTangent":{"x":0,"y":0},"rightTanri)x"
        R"x(ghtTangent":{"x":1.4,"y":-0.3},"height":1.0,"spriteIndftTangent":{"x":0,"y":0},"rightTangent)x"
        R"x(":{"x":0,"y":1},"height":1.0,"spriteIndex":1},{"tanx":0},{"tangentMode":1,"position":{"x":-1)x"
        R"x(.6,"y":-0.6},"leftTangent":{"x":-333333333333333333333.0,"y":0.4},"rightTanggent":{"x":0,"y")x"
        R"x(:1},"height":1.0,"spriteIndex":1},{"tanx":0},{"tangentMode":1,"position":{"x":-1.6,"y":-0.6})x"
        R"x(,"leftTangent":{"x":-333333333333333333333.0,"y":0.4},"rightTangent":{"x":0.3,"y":0},"height)x"
        R"x(":1.0,"spriteIndex":0},{"tionangent":{"x":0,"y":0},"rightTangent":{"x":0,"y":0},"height":1.0)x"
        R"x(,"spriteIndex":1}]})x",
    };
    for (const std::string& data : cases) {
        SCOPED_TRACE(data.substr(0, 120));
        auto* ground = SpawnAs<GroundShape2D>(PropTemplates::GroundPath, {0, 0}, 0.0f, {{kGround, data}});
        ASSERT_NE(ground, nullptr);
        const SplineShapeGeometry& geometry = ground->spriteShape->Geometry();
        EXPECT_GT(geometry.edge.vertices.size(), 0u);
        // Four vertices a piece: 20000 pieces along the strip, one more per sampled segment, the corners.
        EXPECT_LE(geometry.edge.vertices.size(), 4u * 40000u);
        // At most seven vertices where a triangle meets a cell, and 200000 such meetings.
        EXPECT_LE(geometry.fill.vertices.size(), 7u * 200000u);
        engine::Destroy(ground->gameObject());
        Frames(1);
    }
}

TEST_F(PropsTest, AGroundShapeSpawnedWithoutItsDataStillGetsItsCollider) {
    auto* ground = SpawnAs<GroundShape2D>(PropTemplates::GroundPath, {0, 0});
    ASSERT_NE(ground, nullptr);
    auto* collider = ground->GetComponent<SplineShapeCollider>();
    Frames(1);
    EXPECT_EQ(collider->GenerationCount(), 1);
    EXPECT_NE(collider->GeneratedCollider(), nullptr);
}

TEST_F(PropsTest, AGroundShapeTakesItsPointsButSavesTheDefaultHeights) {
    auto* ground = SpawnAs<GroundShape2D>(PropTemplates::GroundPath, {0, 0}, 0.0f, {{kGround, kGroundData}});
    ASSERT_NE(ground, nullptr);
    const Spline& spline = ground->spriteShape->spline;
    ASSERT_EQ(spline.GetPointCount(), 3);
    EXPECT_EQ(spline.GetTangentMode(0), ShapeTangentMode::Continuous);
    EXPECT_FLOAT_EQ(spline.GetRightTangent(0).y, 0.25f);
    // Tangents are set whatever the mode.
    EXPECT_FLOAT_EQ(spline.GetLeftTangent(1).x, -0.25f);
    EXPECT_EQ(spline.GetSpriteIndex(1), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(spline.GetCorner(i));
        EXPECT_FLOAT_EQ(spline.GetHeight(i), SplineControlPoint::DefaultHeight);
    }
    EXPECT_EQ(ground->GetComponent<SplineShapeCollider>()->GenerationCount(), 1);

    JsonValue saved;
    ASSERT_TRUE(Json::TryParse(Written(ground, kGround), saved));
    ASSERT_EQ(saved["points"].size(), 3u);
    for (const auto& p : saved["points"])
        EXPECT_EQ(p["height"].get<float>(), 1.0f);
    EXPECT_EQ(saved["points"][1]["spriteIndex"].get<int>(), 1);
    EXPECT_EQ(saved["points"][0]["rightTangent"]["y"].get<float>(), 0.25f);
    // Field order as stored.
    std::string keys;
    for (const auto& [k, v] : saved["points"][0].items())
        keys += k + " ";
    EXPECT_EQ(keys, "tangentMode position leftTangent rightTangent height spriteIndex ");
}

TEST_F(PropsTest, AGroundShapeWithDefaultHeightsIsWrittenBackAsRead) {
    std::string data = kGroundData;
    for (const char* h : {"\"height\":0.5", "\"height\":2.0"})
        data.replace(data.find(h), std::string(h).size(), "\"height\":1.0");
    auto* ground = SpawnAs<GroundShape2D>(PropTemplates::GroundPath, {0, 0}, 0.0f, {{kGround, data}});
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(Written(ground, kGround), data);
}

// A closed four-point outline; the mode and the tangents of every point are given per case.
std::string SolidData(int mode, const char* tangent) {
    std::string points;
    const char* corners[] = {R"({"x":-1.0,"y":1.0})", R"({"x":1.0,"y":1.0})", R"({"x":1.0,"y":-1.0})",
                             R"({"x":-1.0,"y":-1.0})"};
    for (const char* c : corners) {
        if (!points.empty()) points += ",";
        points += R"({"tangentMode":)" + std::to_string(mode) + R"(,"position":)" + c + R"(,"leftTangent":)" +
                  tangent + R"(,"rightTangent":)" + tangent + "}";
    }
    return R"({"outlineProfile":"SolidOutline","fillProfile":"SolidFill","points":[)" + points + "]}";
}

TEST_F(PropsTest, LinearItemShapePointsMakeStraightSegmentsInOutlineAndFill) {
    auto* solid = SpawnAs<ItemShape2D>(PropTemplates::SolidPath, {0, 0}, 0.0f,
                                       {{kSolid, SolidData(0, R"({"x":0.5,"y":0.5})")}});
    ASSERT_NE(solid, nullptr);
    ASSERT_TRUE(solid->outline && solid->fill);
    for (const SplineShapeController* shape : {solid->outline.Get(), solid->fill.Get()}) {
        const Spline& s = shape->spline;
        ASSERT_EQ(s.GetPointCount(), 4);
        EXPECT_TRUE(s.IsClosed());
        for (int i = 0; i < s.SegmentCount(); ++i)
            EXPECT_TRUE(s.GetSegment(i).IsStraight()) << i;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.GetTangentMode(i), ShapeTangentMode::Linear);
            EXPECT_EQ(s.GetLeftTangent(i).x, 0.0f);
        }
    }
}

TEST_F(PropsTest, CurvedItemShapePointsCarryTheirTangentsIntoTheFill) {
    auto* solid = SpawnAs<ItemShape2D>(PropTemplates::SolidPath, {0, 0}, 0.0f,
                                       {{kSolid, SolidData(2, R"({"x":0.25,"y":0.5})")}});
    ASSERT_NE(solid, nullptr);
    const Spline& fill = solid->fill->spline;
    ASSERT_EQ(fill.GetPointCount(), 4);
    EXPECT_EQ(fill.GetTangentMode(2), ShapeTangentMode::Broken);
    EXPECT_FLOAT_EQ(fill.GetRightTangent(2).y, 0.5f);
    EXPECT_FALSE(fill.GetSegment(0).IsStraight());
    // The stage writes the same points and the profile names back.
    EXPECT_EQ(Written(solid, kSolid), SolidData(2, R"({"x":0.25,"y":0.5})"));
}

TEST_F(PropsTest, AnItemShapeWithoutPointsKeepsItsTemplateOutlineAndItsColliderFollowsIt) {
    for (const char* data : {"", R"({"points":[]})"}) {
        SCOPED_TRACE(data);
        auto* solid = SpawnAs<ItemShape2D>(PropTemplates::SolidPath, {0, 0}, 0.0f, {{kSolid, data}});
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->outline->spline.GetPointCount(), 4);
        EXPECT_EQ(solid->fill->spline.GetPointCount(), 4);
        auto* collider = solid->GetComponent<SplineShapeCollider>();
        EXPECT_TRUE(collider->UpdateCollider());
        Frames(1);
        const int built = collider->GenerationCount();
        EXPECT_GE(built, 1);
        solid->outline->spline.SetPosition(1, {2.0f, 2.0f, 0.0f});
        Frames(2);
        EXPECT_GT(collider->GenerationCount(), built);
        // Saved profile names are the controllers' profiles.
        JsonValue saved;
        ASSERT_TRUE(Json::TryParse(Written(solid, kSolid), saved));
        EXPECT_EQ(saved["outlineProfile"], "SolidOutline");
        EXPECT_EQ(saved["fillProfile"], "SolidFill");
        EXPECT_EQ(saved["points"][1]["position"]["x"].get<float>(), 2.0f);
        engine::Destroy(solid->gameObject());
        Frames(1);
    }
}

TEST_F(PropsTest, AnItemShapeWithoutAFirstChildHasNoFillButKeepsItsOutline) {
    GameObject* go = GameObject::Create("Bare");
    auto* outline = go->AddComponent<SplineShapeController>();
    go->AddComponent<SplineShapeCollider>();
    auto* solid = go->AddComponent<ItemShape2D>();
    solid->Deserialize(SolidData(0, R"({"x":0.0,"y":0.0})"));
    EXPECT_TRUE(log_.Contains("no fill spline shape controller"));
    EXPECT_EQ(solid->outline.Get(), outline);
    EXPECT_FALSE(solid->fill);
    EXPECT_EQ(outline->spline.GetPointCount(), 4);
    JsonValue saved;
    ASSERT_TRUE(Json::TryParse(solid->Serialize(), saved));
    // The fill's profile name stays as it was read.
    EXPECT_EQ(saved["fillProfile"], "SolidFill");
    EXPECT_EQ(saved["points"].size(), 4u);
}

TEST_F(PropsTest, ResettingAnItemShapeMakesTheBakedSquare) {
    auto* solid = SpawnAs<ItemShape2D>(PropTemplates::SolidPath, {0, 0}, 0.0f,
                                       {{kSolid, SolidData(1, R"({"x":0.25,"y":0.0})")}});
    ASSERT_NE(solid, nullptr);
    solid->outline->spline.RemovePointAt(0);
    solid->Reset();
    const Spline& s = solid->outline->spline;
    ASSERT_EQ(s.GetPointCount(), 4);
    EXPECT_EQ(s.GetPosition(0), (Vector3{-1, 1, 0}));
    EXPECT_EQ(s.GetPosition(2), (Vector3{1, -1, 0}));
    EXPECT_TRUE(solid->outline->IsBaked());
    EXPECT_EQ(solid->data.points.size(), 4u);
    EXPECT_EQ(solid->data.points[3].tangentMode, 0);
}

TEST_F(PropsTest, ShapeDataThatIsNotAnObjectEndsTheLoad) {
    for (auto [path, key] :
         {std::pair{PropTemplates::GroundPath, kGround}, std::pair{PropTemplates::SolidPath, kSolid}}) {
        SCOPED_TRACE(key);
        log_.Clear();
        EXPECT_EQ(Spawn(path, {0, 0}, 0.0f, {{key, "points"}}), nullptr);
        EXPECT_GT(log_.Count(Log::Level::Error), 0);
    }
}

}  // namespace
