/*
 * Tests destructible pixel terrain from the bottom up: row runs and columns, brush shapes and
 * rectangle clipping first, then whole layers, block templates and pointer brushes in a running
 * engine. A layer cuts a picture into chunks, and a paint call reaches them through a brush made
 * of runs. In a chunk, pixel colours and column runs are separate state: the painting mode acts on
 * the first, the destruction mode on the second. Texture uploads and collider rebuilds wait for
 * the next frame, so versions and boxes are checked after Frames has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/services/CameraEx.h"
#include "game/substance/BasicPaintableLayer.h"
#include "game/substance/ClickAndDestroyOptimized.h"
#include "game/substance/CollidableChunk.h"
#include "game/substance/Column.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/GeneratedTextureSource.h"
#include "game/substance/IChunkCollider.h"
#include "game/substance/ITextureSource.h"
#include "game/substance/IntRectExtensions.h"
#include "game/substance/MaskSingleTextureSource.h"
#include "game/substance/MouseBallSpawn.h"
#include "game/substance/PaintableLayerInitializer.h"
#include "game/substance/QuadTreeChunkCollider.h"
#include "game/substance/Shape.h"
#include "game/substance/SingleTextureSource.h"
#include "game/substance/SubstanceCollider.h"
#include "game/substance/SubstanceSpawner.h"
#include "game/substance/SubstanceTemplates.h"

namespace {

using brimful::Column;
using brimful::Range;
using brimful::RectInt;
using brimful::Shape;

// The call's parentheses keep the commas of a brace list from splitting macro arguments, so
// Runs({{1, 4}, {1, 4}}) can stand inside EXPECT_EQ.
std::vector<Range> Runs(std::initializer_list<Range> r) {
    return r;
}

TEST(RangeTest, SumJoinsRunsThatShareARow) {
    struct Case {
        Range a, b, sum;
    };
    // Min and Max are both rows of the run, so {0, 5} and {5, 9} share row 5 and join to {0, 9},
    // whereas {0, 5} and {6, 9} share none. {0, 0} is the answer for no overlap.
    const Case cases[] = {
        {{0, 5}, {6, 9}, {0, 0}},  // touching runs share no row
        {{0, 5}, {5, 9}, {0, 9}},   {{3, 4}, {0, 9}, {0, 9}},   {{0, 9}, {3, 4}, {0, 9}},
        {{4, 12}, {0, 5}, {0, 12}}, {{20, 30}, {0, 5}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Range::Sum(c.a, c.b), c.sum)
            << c.a.Min << ".." << c.a.Max << " + " << c.b.Min << ".." << c.b.Max;
    // Length is the distance between the bounds whichever way round they stand, one less than the
    // rows covered: 5 to 9 is five rows but gives 4.
    EXPECT_EQ(Range(5, 9).Length(), 4);
    EXPECT_EQ(Range(9, 5).Length(), 4);
    EXPECT_EQ(Range(3, 3) + 2, Range(5, 5));
    EXPECT_EQ(Range(3, 4) - 3, Range(0, 1));
}

// Deleting {9, 14} from {0, 20} leaves {0, 9} and {14, 20}, so rows 9 and 14 survive as ends of
// what remains. There are two exceptions: a run wholly within the argument vanishes with its
// bounds, and a one-row argument such as {7, 7} really takes row 7 out, leaving {0, 6} and {8,
// 20}.
TEST(ColumnTest, DelRangeAndSumRangeKeepInsertionOrderAndOverlaps) {
    struct Case {
        const char* what;
        std::vector<Range> before;
        bool del;  // DelRange, else SumRange
        Range arg;
        // Expected return value: whether the call altered the column's runs.
        bool changed;
        std::vector<Range> after;
    };
    // Runs are neither sorted nor merged among themselves, and the lists are compared in order. A
    // split removes the run, appends its two halves at the end and stops, so with {0, 20} and {2,
    // 18} the second stays uncut; plain cuts carry on through the list. SumRange widens the first
    // run it overlaps, which is how {0, 12} comes to overlap {10, 15}. A sum of {0, 0} reads as no
    // overlap, so adding {0, 0} to {0, 0} appends a duplicate.
    const Case cases[] = {
        {"split", Runs({{0, 20}}), true, {9, 14}, true, Runs({{0, 9}, {14, 20}})},
        {"inside", Runs({{9, 14}}), true, {9, 14}, true, {}},
        {"cut top", Runs({{0, 14}}), true, {9, 14}, true, Runs({{0, 9}})},
        {"cut bottom", Runs({{9, 20}}), true, {9, 14}, true, Runs({{14, 20}})},
        {"one-row split", Runs({{0, 20}}), true, {7, 7}, true, Runs({{0, 6}, {8, 20}})},
        {"bound row kept", Runs({{14, 20}}), true, {9, 14}, false, Runs({{14, 20}})},
        {"single row on the bound", Runs({{14, 14}}), true, {9, 14}, true, {}},
        {"cuts go to the end",
         Runs({{0, 3}, {5, 12}, {30, 40}}),
         true,
         {9, 35},
         true,
         Runs({{0, 3}, {5, 9}, {35, 40}})},
        {"split stops the pass",
         Runs({{0, 20}, {2, 18}}),
         true,
         {9, 14},
         true,
         Runs({{2, 18}, {0, 9}, {14, 20}})},
        {"merge with the first only",
         Runs({{0, 5}, {10, 15}}),
         false,
         {4, 12},
         true,
         Runs({{0, 12}, {10, 15}})},
        {"already covered", Runs({{0, 9}}), false, {3, 4}, false, Runs({{0, 9}})},
        {"append", Runs({{0, 5}}), false, {6, 9}, true, Runs({{0, 5}, {6, 9}})},
        {"empty answer appends", Runs({{0, 0}}), false, {0, 0}, true, Runs({{0, 0}, {0, 0}})},
    };
    for (const Case& c : cases) {
        Column column(3);
        for (Range r : c.before)
            column.AddRange(r);
        EXPECT_EQ(c.del ? column.DelRange(c.arg) : column.SumRange(c.arg), c.changed) << c.what;
        EXPECT_EQ(column.Ranges, c.after) << c.what;
    }
    // A reversed run is accepted by AddRange but holds no row, neither 4 nor 5, although Length
    // would give it 1.
    Column column(0);
    column.AddRange(5, 4);
    column.AddRange(10, 12);
    EXPECT_FALSE(column.isWithin(4));
    EXPECT_FALSE(column.isWithin(5));
    EXPECT_EQ(column.Within(11), Range(10, 12));
    // No run holds row 13, and {0, 0} stands for that. The same value is also a real run covering
    // row 0, so a caller who must tell them apart can ask isWithin.
    EXPECT_EQ(column.Within(13), Range(0, 0));
}

TEST(ShapeTest, BrushesHaveTheirRuns) {
    // Sizes of zero or less give a brush without columns.
    EXPECT_TRUE(Shape::GenerateShapeCircle(0).Ranges.empty());
    EXPECT_TRUE(Shape::GenerateShapeCircle(-3).Ranges.empty());
    EXPECT_EQ(Shape::GenerateShapeCircle(1).Ranges, Runs({{1, 2}}));
    EXPECT_EQ(Shape::GenerateShapeCircle(2).Ranges, Runs({{1, 4}, {1, 4}, {1, 4}}));
    EXPECT_EQ(Shape::GenerateShapeCircle(4).Ranges,
              Runs({{2, 7}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {2, 7}}));
    // A circle of size r has 2r - 1 columns, so 16 gives 31, while Width() reports 32. Min + Max
    // is 33 in the columns checked here (11 + 22, 9 + 24, 7 + 26), so they are symmetric about
    // 16.5.
    const Shape s16 = Shape::GenerateShapeCircle(16);
    ASSERT_EQ(s16.Ranges.size(), 31u);
    EXPECT_EQ(s16.Ranges[0], Range(11, 22));
    EXPECT_EQ(s16.Ranges[1], Range(9, 24));
    EXPECT_EQ(s16.Ranges[2], Range(7, 26));
    EXPECT_EQ(s16.Width(), 32);
    // The two generators read their number differently: GenerateShapeRange(5) takes 5 as the last
    // row and covers six rows, GenerateShapeRect(3, 2) takes 2 as a height and covers rows 0 and
    // 1.
    EXPECT_EQ(Shape::GenerateShapeRange(5).Ranges, Runs({{0, 5}}));
    EXPECT_EQ(Shape::GenerateShapeRect(3, 2).Ranges, Runs({{0, 1}, {0, 1}, {0, 1}}));
    EXPECT_TRUE(Shape::GenerateShapeRect(0, 2).Ranges.empty());
}

TEST(IntRectTest, IntersectionsOfIntegerRectangles) {
    struct Case {
        RectInt a, b;
        bool overlaps;
        RectInt area;
    };
    // Rectangles are x, y, width, height with the far edge exclusive. In the third case y runs
    // from -4 up to 2 and is clipped to 0 up to 2, giving height 2. In the second, x 10 is just
    // past the first rectangle's last column, 9.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {}},  // touching edges
        {{0, 0, 10, 10}, {3, -4, 1, 6}, true, {3, 0, 1, 2}},
        {{0, 0, 10, 10}, {3, 3, 0, 4}, false, {}},  // zero width
    };
    for (const Case& c : cases) {
        // Starts with junk values, so the check also proves that a miss resets the output to an
        // empty rectangle.
        RectInt area{9, 9, 9, 9};
        EXPECT_EQ(brimful::IntRectExtensions::Intersects(c.a, c.b, area), c.overlaps);
        EXPECT_EQ(area, c.area);
    }
}

// A picture with a fixed pattern of alphas: 0 where (x + y) % 7 == 0, else 255.
std::shared_ptr<engine::Texture> Picture(int w, int h, bool solid = false) {
    auto t = engine::Texture::Create(w, h, {200, 100, 50, 255});
    if (!solid)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + y) % 7 == 0) t->SetPixel(x, y, {0, 0, 0, 0});
    return t;
}

// Engine-backed base for the layer tests. Layer builds a ready layer, Chunk reaches its chunks by
// index, and Paint leaves a test to choose just the shape, place and modes.
class PixelLayerTest : public enginetest::EngineTest {
protected:
    // A layer of collidable chunks with box colliders over the picture, set up from its raw pixels.
    brimful::BasicPaintableLayer* Layer(std::shared_ptr<engine::Texture> picture, int countX, int countY,
                                        bool raw = true) {
        auto* go = engine::GameObject::Create("Layer");
        go->transform()->SetPosition({1.0f, 2.0f, 0.0f});
        auto* layer = go->AddComponent<brimful::BasicPaintableLayer>();
        // Counts, template and picture have to be set before SpawnChunks, which cuts the picture
        // up according to them. Initialize and InitChunks then work on the chunks it made.
        layer->ChunkCountX = countX;
        layer->ChunkCountY = countY;
        layer->chunkTemplate = engine::Prefab("Chunk", [](engine::GameObject& c) {
            c.AddComponent<engine::SpriteRenderer>();
            c.AddComponent<brimful::CollidableChunk>();
            c.AddComponent<brimful::QuadTreeChunkCollider>();
        });
        layer->OriginalTexture = picture;
        layer->SpawnChunks();
        layer->Initialize();
        // With raw pixels the chunks get pixel arrays of their own. Without them a chunk keeps
        // width 0, and a paint has no pixels to write to.
        if (raw)
            layer->InitChunks(
                std::span<const engine::Color32>(picture->Pixels(), picture->PixelData().size()));
        else
            layer->InitChunks();
        return layer;
    }
    // Chunks are numbered along y first: index = cy + cx * countY. The cast gives null for a chunk
    // that is not collidable, so this suits layers whose template adds CollidableChunk.
    static brimful::CollidableChunk* Chunk(brimful::BasicPaintableLayer* layer, size_t i) {
        return dynamic_cast<brimful::CollidableChunk*>(layer->Chunks()[i].Get());
    }
    static brimful::PaintingParameters Paint(const Shape& s, brimful::Vector2Int at, brimful::PaintingMode pm,
                                             brimful::DestructionMode dm) {
        // The colour is fully transparent, so REPLACE_COLOR erases and ADD_COLOR adds nothing.
        return brimful::PaintingParameters(s, at, {0, 0, 0, 0}, pm, dm);
    }
};

TEST_F(PixelLayerTest, ChunksSplitThePictureAndLeaveTheRemainder) {
    auto* layer = Layer(Picture(100, 60), 3, 2);
    // 100 / 3 is 33 and leaves one pixel column, number 99, outside the chunks; 60 / 2 divides
    // evenly.
    EXPECT_EQ(layer->chunkSizeX, 33);
    EXPECT_EQ(layer->chunkSizeY, 30);
    ASSERT_EQ(layer->Chunks().size(), 6u);
    // Index 5 is chunk column 2, row 1 (1 + 2 * 2), so its window starts at (66, 30). maxIndex is
    // inclusive: 66 + 33 - 1 = 98.
    brimful::CollidableChunk* c = Chunk(layer, 5);
    EXPECT_EQ(c->gameObject()->Name(), "Chunk5");
    EXPECT_EQ(c->minIndex, (brimful::Vector2Int{66, 30}));
    EXPECT_EQ(c->maxIndex, (brimful::Vector2Int{98, 59}));
    // 200 pixels make one world unit, so 66 pixels are 0.33 and 30 pixels are 0.15.
    const engine::Vector3 offset = c->transform()->Position() - layer->transform()->Position();
    EXPECT_NEAR(offset.x, 0.33f, 1e-5f);
    EXPECT_NEAR(offset.y, 0.15f, 1e-5f);
    EXPECT_EQ(layer->GetChunkIDByPosition({70, 40}), 5);
    EXPECT_EQ(layer->GetChunkByPosition({99, 10}), nullptr);  // column 99 belongs to no chunk
    // The chunk's pixels and runs are its window of the picture.
    EXPECT_EQ(c->width, 33);
    // Local pixel (4, 2) is picture pixel (70, 32). The sum 102 leaves 4 modulo 7, so alpha is 255
    // and the spot is occupied. The array is stored row by row with the chunk's width as stride,
    // not the picture's.
    EXPECT_EQ(c->nativeArr[4 + 2 * 33].a, (66 + 4 + 30 + 2) % 7 == 0 ? 0 : 255);
    EXPECT_EQ(c->IsOccupiedAt({4, 2}), (66 + 4 + 30 + 2) % 7 != 0);
    // Positions outside the chunk are answered as empty, both below zero and at the width itself.
    EXPECT_FALSE(c->IsOccupiedAt({-1, 2}));
    EXPECT_FALSE(c->IsOccupiedAt({33, 2}));
    EXPECT_TRUE(c->ChunkRenderer->Enabled());
}

TEST_F(PixelLayerTest, PaintModesTouchPixelsRunsAndTheUploadFlagApart) {
    auto* layer = Layer(Picture(64, 64, true), 1, 1);
    brimful::CollidableChunk* c = Chunk(layer, 0);
    // Two columns with rows 0 to 2: painted at (10, 10), the block covers x 10 to 11 and y 10 to
    // 12.
    const Shape block = Shape::GenerateShapeRect(2, 3);
    // Lets uploads from the set-up finish, so the version comparison at the end counts only those
    // the paints below cause.
    Frames(1);
    const uint64_t version = c->TextureSource()->Texture()->Version();

    // No colour change: the pixels and the flag stay, the rows still go from the runs.
    layer->Paint(Paint(block, {10, 10}, brimful::PaintingMode::NONE, brimful::DestructionMode::DESTROY));
    EXPECT_FALSE(c->painted);
    EXPECT_EQ(c->nativeArr[10 + 10 * 64].a, 255);
    EXPECT_FALSE(c->IsOccupiedAt({10, 11}));
    // Adding colour changes no pixel but asks for an upload.
    layer->Paint(Paint(block, {20, 10}, brimful::PaintingMode::ADD_COLOR, brimful::DestructionMode::NONE));
    EXPECT_TRUE(c->painted);
    EXPECT_EQ(c->nativeArr[20 + 10 * 64].a, 255);
    EXPECT_TRUE(c->IsOccupiedAt({20, 10}));
    // Building clears the pixels while the rows come back.
    layer->Paint(
        Paint(block, {10, 10}, brimful::PaintingMode::REPLACE_COLOR, brimful::DestructionMode::BUILD));
    EXPECT_EQ(c->nativeArr[10 + 11 * 64].a, 0);
    EXPECT_TRUE(c->IsOccupiedAt({10, 11}));
    // The frame uploads the changed pixels, which raises the texture's version and clears the
    // flag.
    Frames(1);
    EXPECT_FALSE(c->painted);
    EXPECT_GT(c->TextureSource()->Texture()->Version(), version);
}

TEST_F(PixelLayerTest, LongRunReachesEveryChunkRowItCrosses) {
    auto* layer = Layer(Picture(64, 320, true), 1, 5);  // chunks 64 rows high
    // One column of 151 rows. Painted at y 20 it covers rows 20 to 170, so it crosses chunk rows 0
    // (0 to 63), 1 (64 to 127) and 2 (128 to 191), including the middle one that holds neither
    // end.
    Shape run(1, 150);
    run.Ranges.emplace_back(0, 150);
    layer->Paint(
        Paint(run, {5, 20}, brimful::PaintingMode::REPLACE_COLOR, brimful::DestructionMode::DESTROY));
    for (size_t row = 0; row < 5; ++row)
        EXPECT_EQ(Chunk(layer, row)->painted, row < 3) << "chunk row " << row;
    // Both end rows of the brush go, 20 as well as 170, while 19 and 171 stay. Column::DelRange
    // keeps its bound rows, so a paint that deletes through it has to widen the range it passes.
    // Subtracting 128 turns a layer row into a row of chunk 2.
    EXPECT_TRUE(Chunk(layer, 0)->IsOccupiedAt({5, 19}));
    EXPECT_FALSE(Chunk(layer, 0)->IsOccupiedAt({5, 20}));
    EXPECT_FALSE(Chunk(layer, 2)->IsOccupiedAt({5, 170 - 128}));
    EXPECT_TRUE(Chunk(layer, 2)->IsOccupiedAt({5, 171 - 128}));
}

TEST_F(PixelLayerTest, ChunkSetUpWithoutRawPixelsTakesNoPaintButKeepsRuns) {
    auto* layer = Layer(Picture(64, 64, true), 1, 1, false);
    brimful::CollidableChunk* c = Chunk(layer, 0);
    // Width 0 marks a chunk without a pixel array. The paint still takes rows out of the runs, but
    // it raises no upload flag and the texture keeps its alpha.
    EXPECT_EQ(c->width, 0);
    layer->Paint(Paint(Shape::GenerateShapeRect(4, 4), {8, 8}, brimful::PaintingMode::REPLACE_COLOR,
                       brimful::DestructionMode::DESTROY));
    EXPECT_FALSE(c->painted);
    EXPECT_FALSE(c->IsOccupiedAt({9, 9}));
    EXPECT_EQ(c->TextureSource()->Texture()->GetPixel(9, 9).a, 255);
}

TEST_F(PixelLayerTest, BadLayersAndPaintsChangeNothing) {
    // 4 / 8 is zero in integer division, so the layer logs and spawns no chunk. The later set-up
    // calls in Layer then run on an empty list.
    auto* empty = Layer(Picture(4, 4), 8, 1);  // 0-pixel chunks
    EXPECT_TRUE(empty->Chunks().empty());
    EXPECT_TRUE(log_.Contains("without pixels"));
    auto* layer = Layer(Picture(64, 64, true), 2, 2);
    // At (40, -20) in the list below, the disk's rows lie between -20 and 0. In C++ -20 / 32 is 0,
    // so plain division would take them for chunk row 0.
    const Shape disk = Shape::GenerateShapeCircle(8);
    // Wholly outside the layer on every side, and below it where the division toward zero would wrap.
    for (brimful::Vector2Int at : {brimful::Vector2Int{-40, 10}, {70, 10}, {10, -40}, {10, 70}, {40, -20}})
        layer->Paint(
            Paint(disk, at, brimful::PaintingMode::REPLACE_COLOR, brimful::DestructionMode::DESTROY));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Chunk(layer, i)->painted) << i;
        // A solid column of a 32-row chunk is the single run {0, 31}, so a column that was cut or
        // extended would differ.
        for (const Column& column : Chunk(layer, i)->columns)
            ASSERT_EQ(column.Ranges, Runs({{0, 31}})) << i;
    }
}

TEST_F(PixelLayerTest, SolidChunkGetsOneBoxThatFollowsItsRuns) {
    auto* layer = Layer(Picture(32, 32, true), 1, 1);
    brimful::CollidableChunk* c = Chunk(layer, 0);
    // Colliders are built during a frame, so the box is not looked for until one has run.
    Frames(1);
    auto* builder = c->GetComponent<brimful::QuadTreeChunkCollider>();
    ASSERT_TRUE(builder->colls);
    engine::BoxCollider2D* box = builder->colls.Get();
    EXPECT_TRUE(box->Enabled());
    // 32 pixels at 200 a unit are 0.16. The offset is half of that, because a box is placed by its
    // centre while the chunk's origin is its corner.
    EXPECT_NEAR(box->Size().x, 0.16f, 1e-6f);
    EXPECT_NEAR(box->Offset().y, 0.08f, 1e-6f);
    // One row across the full width. Losing just the top row leaves the chunk no longer solid,
    // which is enough to switch its box off.
    const Shape row = Shape::GenerateShapeRect(32, 1);
    layer->Paint(
        Paint(row, {0, 31}, brimful::PaintingMode::REPLACE_COLOR, brimful::DestructionMode::DESTROY));
    Frames(1);
    EXPECT_FALSE(box->Enabled());
    // The transparent colour keeps the pixels clear while BUILD brings the runs back, so the
    // returning box shows that colliders follow runs and not alpha.
    layer->Paint(Paint(row, {0, 31}, brimful::PaintingMode::REPLACE_COLOR, brimful::DestructionMode::BUILD));
    Frames(1);
    EXPECT_TRUE(box->Enabled());
    // The existing box is switched off and on again; no second one is added.
    EXPECT_EQ(c->gameObject()->GetComponents<engine::BoxCollider2D>().size(), 1u);
    // A block mixing solid and empty pixels gives no rectangle; zero size none either.
    builder->rects.clear();
    // Rows 28 to 35 go past the chunk's 32 rows, so the lower four are solid and the upper four
    // empty.
    builder->QuadTreeToRect(c->columns, 0, 28, 32, 8);
    builder->QuadTreeToRect(c->columns, 0, 0, 0, 8);
    EXPECT_TRUE(builder->rects.empty());
}

// Random layers and random brushes against a plain model holding every pixel's alpha and solidity.
TEST_F(PixelLayerTest, RunsAndPixelsMatchAPerPixelModel) {
    // The fixed seed repeats the same number sequence on each run. The results of
    // uniform_int_distribution are left to the implementation, so another standard library may
    // draw other layers from it.
    std::mt19937 rng(20261225);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 12; ++trial) {
        const int countX = pick(1, 4), countY = pick(1, 4);
        // The extra 0 to 3 pixels give sizes that may not divide evenly, so some columns and rows
        // can fall outside the chunks.
        const int w = countX * pick(3, 24) + pick(0, 3), h = countY * pick(3, 24) + pick(0, 3);
        auto picture = engine::Texture::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)  // blobs of holes, and some pixels of alpha 1
                picture->SetPixel(x, y,
                                  {9, 9, 9,
                                   static_cast<uint8_t>(pick(0, 5) == 0   ? 0
                                                        : pick(0, 3) == 0 ? 1
                                                                          : 255)});
        auto* layer = Layer(picture, countX, countY);
        // The model spans just the chunked area. With w = 50 and three chunk columns, chunkSizeX
        // is 16 and gw is 48.
        const int gw = layer->chunkSizeX * countX, gh = layer->chunkSizeY * countY;
        std::vector<uint8_t> alpha(static_cast<size_t>(gw * gh)), solid(alpha.size());
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                alpha[static_cast<size_t>(x + y * gw)] = picture->GetPixel(x, y).a;
                // Any alpha above zero is solid, so a pixel of alpha 1 counts like one of 255.
                solid[static_cast<size_t>(x + y * gw)] = picture->GetPixel(x, y).a > 0;
            }
        for (int op = 0; op < 40; ++op) {
            // Starts without ranges. The default case below appends 1 to 8 columns with unrelated
            // bounds, a ragged shape the generators do not produce.
            Shape brush(0, 0);
            switch (pick(0, 3)) {
                case 0:
                    brush = Shape::GenerateShapeCircle(pick(0, 12));
                    break;
                case 1:
                    brush = Shape::GenerateShapeRect(pick(0, 10), pick(1, 30));
                    break;
                case 2:
                    brush = Shape::GenerateShapeRange(pick(0, 60));
                    break;
                default:
                    for (int k = pick(1, 8); k > 0; --k) {
                        const int lo = pick(0, 20);
                        brush.Ranges.emplace_back(lo, lo + pick(0, 20));
                    }
            }
            // Positions may lie before the layer's origin or past its far edges, so brushes get
            // clipped or miss it altogether.
            const brimful::Vector2Int at{pick(-20, gw + 5), pick(-40, gh + 5)};
            const auto pm = static_cast<brimful::PaintingMode>(pick(0, 2));
            // Value 2 is drawn one time in five, 0 and 1 two times in five each. The model below
            // goes by the enumerator names, not by these numbers.
            const auto dm = static_cast<brimful::DestructionMode>(pick(0, 4) == 0 ? 2 : pick(0, 1));
            layer->Paint(Paint(brush, at, pm, dm));
            for (size_t k = 0; k < brush.Ranges.size(); ++k) {
                // Brush column k lands at x = at.x + k, and its run includes both end rows, hence
                // the <= with Length(). A run {3, 7} painted at y 10 covers rows 13 to 17.
                const int x = at.x + static_cast<int>(k);
                const int y0 = at.y + brush.Ranges[k].Min;
                for (int y = y0; y <= y0 + brush.Ranges[k].Length(); ++y) {
                    if (x < 0 || y < 0 || x >= gw || y >= gh) continue;
                    const size_t i = static_cast<size_t>(x + y * gw);
                    // ADD_COLOR needs no branch of its own, as adding the transparent colour
                    // leaves alpha as it was.
                    if (pm == brimful::PaintingMode::REPLACE_COLOR) alpha[i] = 0;
                    if (dm != brimful::DestructionMode::NONE)
                        solid[i] = dm == brimful::DestructionMode::BUILD;
                }
            }
            // Running a frame after about one paint in four lets several paints pile up before an
            // upload and a collider rebuild.
            if (pick(0, 3) == 0) Frames(1);
        }
        // Brings the colliders up to date with the last paint before the boxes are compared.
        Frames(1);
        for (int cx = 0; cx < countX; ++cx)
            for (int cy = 0; cy < countY; ++cy) {
                brimful::CollidableChunk* c = Chunk(layer, static_cast<size_t>(cy + cx * countY));
                bool full = true;
                for (int y = 0; y < layer->chunkSizeY; ++y)
                    for (int x = 0; x < layer->chunkSizeX; ++x) {
                        // Turns a chunk-local position into one in the model, whose stride is gw;
                        // the chunk's own array uses c->width.
                        const size_t i = static_cast<size_t>(c->minIndex.x + x + (c->minIndex.y + y) * gw);
                        ASSERT_EQ(c->IsOccupiedAt({x, y}), solid[i] != 0)
                            << "trial " << trial << " chunk " << cx << "," << cy << " pixel " << x << ","
                            << y;
                        ASSERT_EQ(c->nativeArr[x + y * c->width].a, alpha[i]) << "trial " << trial;
                        full = full && solid[i];
                    }
                auto* builder = c->GetComponent<brimful::QuadTreeChunkCollider>();
                const engine::BoxCollider2D* box = builder->colls.Get();
                // A chunk that was never full may have no box, so null and disabled both count as
                // not solid.
                EXPECT_EQ(box && box->Enabled(), full) << "trial " << trial << " chunk " << cx << "," << cy;
            }
    }
}

TEST_F(PixelLayerTest, TextureSourcesHoldOrMakeTheChunkTexture) {
    // A masking source hands the chunk's sprite to the mask on its object.
    auto* go = engine::GameObject::Create("Layer");
    auto* layer = go->AddComponent<brimful::BasicPaintableLayer>();
    layer->chunkTemplate = engine::Prefab("Chunk", [](engine::GameObject& c) {
        c.AddComponent<engine::SpriteRenderer>();
        c.AddComponent<engine::SpriteMask>();
        c.AddComponent<brimful::MaskSingleTextureSource>();
    });
    layer->OriginalTexture = Picture(8, 8);
    layer->SpawnChunks();
    layer->InitChunks();
    brimful::PaintableChunk* chunk = layer->Chunks()[0].Get();
    ASSERT_NE(dynamic_cast<brimful::MaskSingleTextureSource*>(chunk->TextureSource()), nullptr);
    EXPECT_EQ(chunk->GetComponent<engine::SpriteMask>()->sprite, chunk->ChunkRenderer->sprite);
    // The same 200 pixels a unit as in the chunk offsets and box sizes checked earlier.
    EXPECT_EQ(chunk->TextureSource()->PPU(), 200);
    // A chunk template without a source gets a single one; a generated source ignores what is set.
    EXPECT_NE(
        dynamic_cast<brimful::SingleTextureSource*>(Layer(Picture(8, 8), 1, 1)->Chunks()[0]->TextureSource()),
        nullptr);
    // Makes a new 2 by 3 texture on each call. The source is given just its address, so maker has
    // to stay alive while textures are asked for.
    struct Maker : brimful::ITextureGenerator {
        std::shared_ptr<engine::Texture> GenerateTexture() override { return engine::Texture::Create(2, 3); }
    } maker;
    auto* generated = go->AddComponent<brimful::GeneratedTextureSource>();
    // Without a generator the source answers null.
    EXPECT_EQ(generated->Texture(), nullptr);
    generated->generator = &maker;
    generated->SetTexture(Picture(8, 8));
    // Height 3 comes from the generator, so the 8 by 8 picture passed to SetTexture had no effect.
    // Two calls give two different textures; a caller who needs the same one again must keep it.
    EXPECT_EQ(generated->Texture()->Height(), 3);
    EXPECT_NE(generated->Texture(), generated->Texture());
}

// Counts the refreshes a chunk asks for.
class CountingCollider : public engine::Component, public brimful::IChunkCollider {
public:
    BRIMFUL_COMPONENT(CountingCollider)
    int refreshes = 0;
    // Stands in for the quad tree collider behind IChunkCollider. It ignores its arguments, since
    // only the number of calls is read.
    void UpdateColliders(const std::vector<Column>&, brimful::ITextureSource&) override { ++refreshes; }
};

TEST_F(PixelLayerTest, OnlyPaintedChunksUploadAndRefreshOncePerFrame) {
    auto* go = engine::GameObject::Create("Layer");
    auto* layer = go->AddComponent<brimful::BasicPaintableLayer>();
    layer->ChunkCountX = 2;
    layer->ChunkCountY = 2;
    layer->chunkTemplate = engine::Prefab("Chunk", [](engine::GameObject& c) {
        c.AddComponent<brimful::CollidableChunk>();
        c.AddComponent<CountingCollider>();
    });
    auto picture = Picture(64, 64, true);
    layer->OriginalTexture = picture;
    layer->SpawnChunks();
    layer->InitChunks(std::span<const engine::Color32>(picture->Pixels(), picture->PixelData().size()));
    Frames(1);  // the first refresh of every chunk
    std::vector<uint64_t> versions;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Chunk(layer, i)->GetComponent<CountingCollider>()->refreshes, 1);
        versions.push_back(Chunk(layer, i)->TextureSource()->Texture()->Version());
    }
    // Two erases in chunk 0 in one frame: one upload and one refresh there, nothing elsewhere.
    const Shape disk = Shape::GenerateShapeCircle(4);
    // A disk of size 4 has 7 columns, so the two cover x 4 to 10 and 14 to 20, both inside chunk
    // 0, which ends at 31.
    layer->Paint(
        Paint(disk, {4, 4}, brimful::PaintingMode::REPLACE_COLOR, brimful::DestructionMode::DESTROY));
    layer->Paint(
        Paint(disk, {14, 4}, brimful::PaintingMode::REPLACE_COLOR, brimful::DestructionMode::DESTROY));
    // The second frame would reveal a flag left standing, through another refresh. Chunk 0 ends at
    // 2: the first refresh plus one for both erases together.
    Frames(2);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Chunk(layer, i)->GetComponent<CountingCollider>()->refreshes, i == 0 ? 2 : 1) << i;
        EXPECT_EQ(Chunk(layer, i)->TextureSource()->Texture()->Version() > versions[i], i == 0) << i;
    }
}

// Works on whole blocks made from the registered templates. Registration sits in the constructor
// because Block instantiates a template by its path.
class EraseBrushTest : public enginetest::EngineTest {
protected:
    EraseBrushTest() { brimful::SubstanceTemplates::Register(); }

    brimful::SubstanceSpawner* Block(const std::string& data) {
        auto* go = engine::Instantiate(
            brimful::SubstanceTemplates::TemplatePath(brimful::SubstanceTemplates::Kind::Sand, "Red"));
        go->transform()->SetPosition({0.5f, -0.25f, 0.0f});
        auto* block = go->GetComponent<brimful::SubstanceSpawner>();
        // The data goes in before the first frame and before Initialize, so the set-up already
        // knows whether pixel layers are wanted.
        block->Deserialize(data);
        Frames(1);
        block->Initialize();
        return block;
    }
    static brimful::BasicPaintableLayer* Primary(brimful::SubstanceSpawner* block) {
        return block->clickAndDestroyOptimized->primaryLayer.Get();
    }
    // Counts the chunks waiting for an upload. A frame clears the flags, so this has to be asked
    // between an erase and the next Frames call.
    static int PaintedChunks(brimful::BasicPaintableLayer* layer) {
        int n = 0;
        for (const auto& c : layer->Chunks())
            n += c->painted ? 1 : 0;
        return n;
    }
};

TEST_F(EraseBrushTest, BlockDataSetsUpLayersThatTheBrushErases) {
    auto* plain = Block("");
    EXPECT_FALSE(plain->HasPixelLayers());
    EXPECT_TRUE(Primary(plain)->Chunks().empty());
    // A block without layers leaves the key out of its data instead of writing false.
    EXPECT_EQ(plain->Serialize().find("pixelLayers"), std::string::npos);

    auto* block = Block(R"({"substancePerCollider":2,"pixelLayers":true})");
    ASSERT_TRUE(block->HasPixelLayers());
    EXPECT_NE(block->Serialize().find(R"("pixelLayers":true)"), std::string::npos);
    // With pixel layers set up, the object of the single destructible sprite is inactive.
    EXPECT_FALSE(block->destructibleSprite->gameObject()->ActiveInHierarchy());
    brimful::BasicPaintableLayer* primary = Primary(block);
    // With its centre at pixel (160, 96) the picture is 320 by 192, which at 32 pixels a chunk
    // makes 10 * 6 = 60.
    ASSERT_EQ(primary->Chunks().size(), 60u);
    // Gives the solid chunks their boxes before the erase, so the later check finds a box that was
    // switched off.
    Frames(1);
    brimful::ClickAndDestroyOptimized* brush = block->clickAndDestroyOptimized.Get();
    // The picture's centre is the block's position; layer pixel (160, 96) lies under it.
    brush->Erase({0.5f, -0.25f, 0.0f});
    auto* centre = dynamic_cast<brimful::CollidableChunk*>(primary->GetChunkByPosition({160, 96}));
    ASSERT_NE(centre, nullptr);
    EXPECT_FALSE(centre->IsOccupiedAt({160 - centre->minIndex.x, 96 - centre->minIndex.y}));
    // A disk 127 pixels across (and a row) over 32-pixel chunks: 4 chunk columns and 5 rows, less two
    // corners it misses.
    EXPECT_EQ(PaintedChunks(primary), 18);
    EXPECT_EQ(PaintedChunks(brush->secondaryLayer.Get()), 18);
    Frames(1);
    EXPECT_EQ(PaintedChunks(primary), 0);
    const auto* box = centre->GetComponent<brimful::QuadTreeChunkCollider>()->colls.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Enabled());

    // Nothing happens for points that are no place, nor for a brush without pixels.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    brush->Erase({nan, 0.0f, 0.0f});
    EXPECT_TRUE(log_.Contains("is not a place on its layers"));
    brush->Erase({40.0f, 40.0f, 0.0f});
    brush->circleSize = 0;
    brush->Erase({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(log_.Contains("erases nothing"));
    EXPECT_EQ(PaintedChunks(primary), 0);
}

TEST_F(EraseBrushTest, PixelLayersWithoutPictureWarnAndKeepTheBlock) {
    // Registers a template whose picture name leads to no picture. The request for layers is then
    // dropped with a warning, and the block keeps its destructible sprite active.
    engine::Resources::Register("Items/NoArtLayers", [](engine::GameObject& root) {
        brimful::SubstanceTemplates::Build(root, brimful::SubstanceTemplates::Kind::Ice, "no_such_picture",
                                           "w");
    });
    auto* go = engine::Instantiate("Items/NoArtLayers");
    auto* block = go->GetComponent<brimful::SubstanceSpawner>();
    block->Deserialize(R"({"pixelLayers":true})");
    Frames(1);
    block->Initialize();
    EXPECT_FALSE(block->HasPixelLayers());
    EXPECT_TRUE(log_.Contains("has no picture"));
    EXPECT_TRUE(block->destructibleSprite->gameObject()->ActiveInHierarchy());
}

// The pointer actions read the pointer through the game camera: 60 pixels a world unit, the world origin
// in the middle of the 540 × 960 picture.
class PointerBrushTest : public PixelLayerTest {
protected:
    // Apply is called directly, so PointAt can convert positions from the start. 540 / 9 and 960 /
    // 16 both give 60 pixels a unit.
    PointerBrushTest() {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
        auto* fit = go->AddComponent<brimful::CameraEx>();
        fit->viewSize = {9.0f, 16.0f};
        fit->Apply();
    }
    // Hands the pointer over as a screen position and runs a frame so that input takes it in.
    // World x 0.1625 becomes 270 + 0.1625 * 60 = 279.75.
    void PointAt(engine::Vector2 world) {
        const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
        engine::Input::FeedMousePosition({s.x, s.y});
        Frames(1);
    }
    engine::Camera* camera = nullptr;
};

TEST_F(PointerBrushTest, BaseBrushErasesOutlinesAndBuildsAtThePointer) {
    auto* primary = Layer(Picture(64, 64, true), 1, 1);
    auto* secondary = Layer(Picture(64, 64, true), 1, 1);
    // Layer places its layers at (1, 2). Moving both to the origin makes world position times 200
    // the layer pixel: 0.1625 * 200 = 32.5, the middle of pixel 32.
    primary->transform()->SetPosition({0, 0, 0});
    secondary->transform()->SetPosition({0, 0, 0});
    auto* brush = engine::GameObject::Create("Brush")->AddComponent<brimful::ClickAndDestroy>();
    brush->primaryLayer = primary;
    brush->secondaryLayer = secondary;
    // The brush's disks are ready after this frame; 31 columns correspond to size 16.
    Frames(1);
    ASSERT_EQ(brush->destroyCircle.Ranges.size(), 31u);
    PointAt({0.1625f, 0.1625f});  // the middle of layer pixel (32, 32)
    brush->OnLeftMouseButtonClick();
    brimful::CollidableChunk* p = Chunk(primary, 0);
    brimful::CollidableChunk* s = Chunk(secondary, 0);
    // The disk is centred on the pointer pixel, shifted one pixel left by the brush's layout.
    EXPECT_FALSE(p->IsOccupiedAt({16, 32}));
    EXPECT_FALSE(p->IsOccupiedAt({46, 32}));
    EXPECT_TRUE(p->IsOccupiedAt({15, 32}));
    EXPECT_TRUE(p->IsOccupiedAt({47, 32}));
    EXPECT_EQ(p->nativeArr[31 + 32 * 64].a, 0);
    // The secondary layer gets the small outline disk's pixels only, its runs stay.
    EXPECT_EQ(s->nativeArr[15 + 16 * 64].a, 0);
    EXPECT_EQ(s->nativeArr[31 + 32 * 64].a, 255);
    EXPECT_TRUE(s->IsOccupiedAt({15, 16}));
    // Building returns the runs but not the picture: the pixel stays transparent though the spot
    // is solid again.
    brush->OnRightMouseButtonClick();
    EXPECT_TRUE(p->IsOccupiedAt({31, 32}));
    EXPECT_EQ(p->nativeArr[31 + 32 * 64].a, 0);
}

TEST_F(PointerBrushTest, OptimizedBrushReleasesOnlyCellsCentredInItsDisk) {
    auto* brush = engine::GameObject::Create("Brush")->AddComponent<brimful::ClickAndDestroyOptimized>();
    std::vector<brimful::SubstanceCollider*> cells;
    // 16 pixels is 0.08 units: three centres inside, one outside whose circle still reaches the disk.
    for (float x : {0.0f, 0.05f, -0.07f, 0.12f}) {
        auto* go = engine::GameObject::Create("Cell");
        go->SetLayer(brimful::SubstanceCollider::Layer());
        go->transform()->SetPosition({1.0f + x, 1.0f, 0.0f});
        auto* circle = go->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.08f);
        circle->SetIsTrigger(true);
        auto* cell = go->AddComponent<brimful::SubstanceCollider>();
        cell->collider = circle;
        cells.push_back(cell);
    }
    PointAt({1.0f, 1.0f});
    brush->OnLeftMouseButtonClick();
    EXPECT_FALSE(cells[0]->IsEnabled());
    EXPECT_FALSE(cells[1]->IsEnabled());
    EXPECT_FALSE(cells[2]->IsEnabled());
    // This centre is 0.12 away, beyond the disk's 0.08, although the circles overlap because 0.12
    // < 0.08 + 0.08. The choice goes by the centre, not by the overlap.
    EXPECT_TRUE(cells[3]->IsEnabled());
    // Its right button does nothing; its developer key runs the pointer action while held.
    brush->OnRightMouseButtonClick();
    brush->developerKey = engine::KeyCode::E;
    // The pointer still stands at (1, 1), so the cell's centre is now 0.05 away and within the
    // disk.
    cells[3]->transform()->SetPosition({1.0f, 1.05f, 0.0f});
    engine::Input::FeedKey(engine::KeyCode::E, true);
    Frames(2);
    EXPECT_FALSE(cells[3]->IsEnabled());
}

TEST_F(PointerBrushTest, DebugKeyDropsABallAtThePointer) {
    auto* spawn = engine::GameObject::Create("Balls")->AddComponent<brimful::MouseBallSpawn>();
    spawn->ball =
        engine::Prefab("Ball", [](engine::GameObject& go) { go.AddComponent<engine::SpriteRenderer>(); });
    PointAt({-2.0f, 3.0f});
    engine::Input::FeedKey(engine::KeyCode::B, true);
    Frames(3);  // held: one ball, on the frame the key went down
    // The balls are the only objects this test gives a SpriteRenderer, so counting those counts
    // the spawns.
    const auto balls = E().FindObjectsOfType<engine::SpriteRenderer>();
    ASSERT_EQ(balls.size(), 1u);
    const engine::Vector3 at = balls[0]->transform()->Position();
    EXPECT_NEAR(at.x, -2.0f, 1e-3f);
    EXPECT_NEAR(at.y, 3.0f, 1e-3f);
    // The ball lands in the plane z = 0, not at the camera's z of -10.
    EXPECT_EQ(at.z, 0.0f);
}

}  // namespace
