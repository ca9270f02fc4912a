/*
 * Checks the order in which renderers are drawn, both as a sorted list and as the colour that ends
 * up on top in a rendered picture. The tests place one-colour squares over the same spot,
 * differing in sorting layer, order, depth or object layer. Names() reads the sorted list without
 * rendering, while CentrePixel() runs a frame and needs a camera made first. Sorting layers are
 * shared static state, which the base fixture resets before each test.
 */
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using namespace engine;

class SortingTest : public RenderTest {
protected:
    // A 1 × 1 unit square sprite of one colour at the origin.
    SpriteRenderer* Square(const char* name, Color32 colour, const char* layer, int order, float z = 0) {
        auto tex = Texture::Create(4, 4, colour);
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, z});
        auto* sr = go->AddComponent<SpriteRenderer>();
        // 4 texels at 4 per unit make 1 unit; with MakeCamera(4) on 128 rows that is 16 pixels,
        // enough to cover the sampled centre.
        sr->sprite = Sprite::Create(tex, {0.5f, 0.5f}, 4.0f);
        sr->SetSortingLayerName(layer);
        sr->sortingOrder = order;
        return sr;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (Renderer* r : RenderSystem::CollectSorted())
            out.push_back(r->gameObject()->Name());
        return out;
    }
    Color32 CentrePixel() {
        // The picture is captured after a new frame, so changes made just before the call show in
        // it.
        Frames(1);
        auto shot = device_->CapturePicture();
        return shot->GetPixel(shot->Width() / 2, shot->Height() / 2);
    }
};

TEST_F(SortingTest, LayerThenOrderThenDepthThenSceneOrder) {
    SortingLayer::Define({"Back", "Default", "Front"});
    // Created out of drawing order, so creation order can only explain the pair that ties on
    // layer, order and z. Greater z comes earlier: 2, then 0, then -1.
    Square("front-0", {255, 0, 0}, "Front", 0);
    Square("default-5", {0, 255, 0}, "Default", 5);
    Square("back-9", {0, 0, 255}, "Back", 9);
    Square("default-1-near", {9, 9, 9}, "Default", 1, -1.0f);
    Square("default-1-far", {9, 9, 9}, "Default", 1, 2.0f);
    Square("default-1-first", {1, 1, 1}, "Default", 1);
    Square("default-1-second", {2, 2, 2}, "Default", 1);
    Square("default-minus", {3, 3, 3}, "Default", -3);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"back-9", "default-minus", "default-1-far", "default-1-first",
                                        "default-1-second", "default-1-near", "default-5", "front-0"}));
}

TEST_F(SortingTest, LaterInOrderIsDrawnOnTop) {
    MakeCamera(4);
    // Red is created first, so its place on top comes from order 2 against 1, not from creation
    // order.
    SpriteRenderer* red = Square("red", {255, 0, 0}, "Default", 2);
    SpriteRenderer* green = Square("green", {0, 255, 0}, "Default", 1);
    EXPECT_EQ(CentrePixel(), (Color32{255, 0, 0, 255}));
    green->sortingOrder = 3;
    EXPECT_EQ(CentrePixel(), (Color32{0, 255, 0, 255}));
    // A higher layer wins over any order.
    SortingLayer::Define({"Default", "Top"});
    red->SetSortingLayerName("Top");
    red->sortingOrder = -100;
    EXPECT_EQ(CentrePixel(), (Color32{255, 0, 0, 255}));
    // Disabled renderers and inactive objects are not drawn.
    red->SetEnabled(false);
    EXPECT_EQ(CentrePixel(), (Color32{0, 255, 0, 255}));
    green->gameObject()->SetActive(false);
    // The camera's background colour is not set here, so the check is only that green has gone.
    Color32 bg = CentrePixel();
    EXPECT_NE(bg, (Color32{0, 255, 0, 255}));
}

TEST_F(SortingTest, CameraSeesOnlyItsCullingLayers) {
    Camera* cam = MakeCamera(4);
    cam->backgroundColor = Color::Black();
    SpriteRenderer* sq = Square("water", {0, 0, 255}, "Default", 0);
    // The object's layer, which the culling mask tests by bit, is separate from its sorting layer,
    // still "Default".
    sq->gameObject()->SetLayer(4);
    cam->cullingMask = ~(1u << 4);
    EXPECT_EQ(CentrePixel(), (Color32{0, 0, 0, 255}));
    cam->cullingMask = 1u << 4;
    EXPECT_EQ(CentrePixel(), (Color32{0, 0, 255, 255}));
}

TEST_F(SortingTest, LayerDefinitionsKeepIdsAndUnknownNamesGoOnTop) {
    int water = SortingLayer::NameToID("Water");  // never defined: added with a warning
    EXPECT_TRUE(log_.Contains("Sorting layer not defined: Water"));
    // One above "Default", the only layer there was.
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(water), 1);
    SortingLayer::Define({"Water", "Line"});
    // Redefining the layers keeps the ID handed out earlier, so renderers holding it stay valid.
    EXPECT_EQ(SortingLayer::NameToID("Water"), water);
    EXPECT_EQ(SortingLayer::Names(), (std::vector<std::string>{"Default", "Water", "Line"}));
    EXPECT_EQ(SortingLayer::IDToName(water), "Water");
    EXPECT_EQ(SortingLayer::IDToName(12345), "");
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(12345), 0);
}

}  // namespace
}  // namespace rendertest
