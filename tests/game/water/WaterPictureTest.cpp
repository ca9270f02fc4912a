/*
 * Tests the water picture first on its own and then inside a drawn frame. The field tests take one
 * path: Begin sets the world rectangle, Add puts in drops, Build makes the texture, and pixels are
 * read back at world points, where alpha tells whether there is water. The camera test draws
 * through the whole rig on a headless device and checks its state and the colour in the middle.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WaterFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/water/WaterCamera.h"
#include "game/water/WaterColorCameraController.h"
#include "game/water/WaterPicture.h"

using namespace engine;
using brimful::WaterPicture;

namespace watertest {
namespace {

// A 100 × 100 field over the world square (0, 0)–(1, 1): one cell per 0.01 units.
class WaterPictureTest : public ::testing::Test {
protected:
    WaterPictureTest() {
        picture.Resize(100, 100);
        picture.Begin({0, 0, 1, 1});
    }
    // The cast drops the fraction, so (0.25, 0.5) reads pixel (25, 50). Both coordinates must stay
    // below 1, since 1 gives index 100, one past the last.
    Color32 At(float x, float y) {
        return picture.Texture()->GetPixel(static_cast<int>(x * 100), static_cast<int>(y * 100));
    }

    WaterPicture picture;
    const float r = 0.08f;
};

TEST_F(WaterPictureTest, ALoneDropIsARoundPatchOfItsColour) {
    picture.Add({0.5f, 0.5f}, r, {0, 0, 1, 1});
    picture.Build();
    Color32 c = At(0.5f, 0.5f);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.r, 0);
    EXPECT_GT(c.a, 200);
    EXPECT_EQ(At(0.5f + 1.3f * r, 0.5f).a, 0);
    EXPECT_EQ(At(0.5f, 0.5f - 1.3f * r).a, 0);
}

TEST_F(WaterPictureTest, TouchingDropsMergeAndBlendTheirColoursWhereTheyMeet) {
    // The centres are 0.16 apart, which is two radii, so the drops just touch at x = 0.5.
    picture.Add({0.42f, 0.5f}, r, {1, 0, 0, 1});
    picture.Add({0.58f, 0.5f}, r, {0, 0, 1, 1});
    picture.Build();
    Color32 mid = At(0.5f, 0.5f);
    EXPECT_GT(mid.a, 200) << "no gap between the two";
    EXPECT_GT(mid.r, 90);
    EXPECT_GT(mid.b, 90);
    EXPECT_GT(At(0.42f, 0.5f).r, At(0.42f, 0.5f).b);
}

TEST_F(WaterPictureTest, APackedPoolShowsNoCircles) {
    // Drops in a hexagonal pack, two radii apart, as they rest in a glass.
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < 5; ++i)
            picture.Add({0.2f + 2 * r * static_cast<float>(i) + (row % 2) * r,
                         0.2f + 1.732f * r * static_cast<float>(row)},
                        r, {0, 0.5f, 1, 1});
    picture.Build();
    uint8_t least = 255;
    // Odd rows are shifted right by r, so the span from 0.2 + r to 0.2 + 8r lies between the first
    // and last centres of both kinds of row. The outer edge of the pack, where alpha may fall, is
    // left out.
    for (float y = 0.2f; y <= 0.2f + 1.732f * r * 4; y += 0.01f)
        for (float x = 0.2f + r; x <= 0.2f + 8 * r; x += 0.01f)
            least = std::min(least, At(x, y).a);
    EXPECT_GT(least, 200);
}

TEST_F(WaterPictureTest, AClipKeepsASplatInsideAndANewFrameStartsClear) {
    Rect inside{0.45f, 0.4f, 0.2f, 0.5f};
    picture.Add({0.5f, 0.5f}, r, {0, 0, 1, 1}, &inside);
    picture.Build();
    EXPECT_GT(At(0.5f, 0.5f).a, 200);
    // This point is 0.06 from the centre, less than the radius of 0.08, but left of the clip's
    // edge at 0.45, so the zero comes from the clip.
    EXPECT_EQ(At(0.44f, 0.5f).a, 0);
    picture.Begin({0, 0, 1, 1});
    picture.Add({0.2f, 0.2f}, r, {1, 0, 0, 1});
    picture.Build();
    EXPECT_EQ(At(0.5f, 0.5f).a, 0);
    EXPECT_GT(At(0.2f, 0.2f).a, 200);
}

// The water camera in a drawn frame: drops are shown as water by the picture mesh, not as sprites.
class WaterCameraTest : public WaterTest {};

TEST_F(WaterCameraTest, TheGameCameraShowsTheWaterPictureInsteadOfTheDrops) {
    auto device = RenderDevice::CreateHeadless(90, 160);
    ASSERT_NE(device, nullptr);
    E().System<RenderSystem>().SetDevice(device.get());
    Screen::Set(90, 160);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 8;
    cam->backgroundColor = {1, 1, 1, 1};
    brimful::WaterCamera* water = brimful::WaterCamera::CreateRig();
    // Without gravity, and with kinematic drops, the block stays put with its middle drop at (0,
    // 0), where the camera looks.
    Physics2D::SetGravity({0, 0});
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 5; ++k)
            Drop({-0.32f + 0.16f * static_cast<float>(i), -0.32f + 0.16f * static_cast<float>(k)}, Red, true);
    Frames(1);
    EXPECT_EQ(cam->cullingMask & LayerMask::GetMask({"Water"}), 0u);
    EXPECT_EQ(water->targetCamera->orthographicSize, 8.0f);
    auto* colour = water->GetComponentInChildren<brimful::WaterColorCameraController>();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->targetCamera->orthographicSize, 8.0f);
    EXPECT_FALSE(colour->targetCamera->Enabled());
    EXPECT_FLOAT_EQ(water->waterRenderer->transform()->LocalScale().y, 16.0f);
    EXPECT_EQ(water->Picture().SplatCount(), 25);
    // Drops are drawn only through the picture.
    EXPECT_FALSE(brimful::WaterDrop::Enabled().front()->spriteRendererColor->Enabled());
    // The view is 16 units tall, so 160 screen pixels would give only 10 a unit; 16 × 16 gives
    // 256.
    EXPECT_EQ(water->Picture().Height(), 256);  // 16 pixels a unit at least
    int w = 0, h = 0;
    std::vector<Color32> px = device->ReadPixels(w, h);
    ASSERT_EQ(w, 90);
    // The middle of the drops is red water on the white background.
    Color32 c = px[static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)];
    // Green is what decides: the white background is high in red too, but its green would be 255.
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 80);
    water->SetColor({1, 1, 1, 0.5f});
    EXPECT_EQ(water->waterMaterial->color.a, 0.5f);
    // Without the water camera the game camera draws the water layer again.
    Destroy(water->gameObject());
    Frames(1);
    EXPECT_NE(cam->cullingMask & LayerMask::GetMask({"Water"}), 0u);
    // The render system holds a bare pointer to the device, so it must let go before the
    // unique_ptr frees the device at the end of the test.
    E().System<RenderSystem>().SetDevice(nullptr);
    Screen::Set(540, 960);
}

}  // namespace
}  // namespace watertest
