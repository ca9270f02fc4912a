/*
 * Checks a camera's conversions between world, screen and viewport coordinates, its aspect ratio
 * and the choice of the main camera. The conversion test is a table: each row sets up one camera,
 * compares five conversions with points worked out by hand, and destroys the camera before the
 * next row. The other tests change the screen, tag, depth or active state and read the result at
 * once, without running a frame.
 */
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using namespace engine;

class CameraTest : public RenderTest {
protected:
    CameraTest() : RenderTest(100, 200) {}
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// One camera set-up and a world point with where it lands on the screen and in the viewport.
struct ConversionCase {
    const char* name;
    float size;
    Vector3 cameraPosition;
    float aspect;     // 0: the picture's own
    Rect rect;        // the camera's viewport rectangle
    int targetWidth;  // 0: the screen (100 × 200)
    int targetHeight;
    Vector3 world;
    Vector3 screen;
    Vector3 viewport;
};

TEST_F(CameraTest, ConversionsBetweenWorldScreenAndViewport) {
    // Screen 100 × 200: aspect 0.5; size 5 sees 10 units high and 5 wide, 20 pixels per unit.
    const ConversionCase cases[] = {
        {"centre", 5, {0, 0, -10}, 0, {0, 0, 1, 1}, 0, 0, {0, 0, 0}, {50, 100, 10}, {0.5f, 0.5f, 10}},
        {"top-right corner", 5, {0, 0, -10}, 0, {0, 0, 1, 1}, 0, 0, {2.5f, 5, 0}, {100, 200, 10}, {1, 1, 10}},
        {"bottom-left corner", 5, {0, 0, -10}, 0, {0, 0, 1, 1}, 0, 0, {-2.5f, -5, 0}, {0, 0, 10}, {0, 0, 10}},
        {"moved camera", 5, {3, -4, -10}, 0, {0, 0, 1, 1}, 0, 0, {3, -4, 2}, {50, 100, 12}, {0.5f, 0.5f, 12}},
        {"zoomed in", 2.5f, {0, 0, -10}, 0, {0, 0, 1, 1}, 0, 0, {1, 1, 0}, {90, 140, 10}, {0.9f, 0.7f, 10}},
        {"outside the view",
         5,
         {0, 0, -10},
         0,
         {0, 0, 1, 1},
         0,
         0,
         {5, -10, 0},
         {150, -100, 10},
         {1.5f, -0.5f, 10}},
        {"set aspect",
         5,
         {0, 0, -10},
         1.0f,
         {0, 0, 1, 1},
         0,
         0,
         {2.5f, 0, 0},
         {75, 100, 10},
         {0.75f, 0.5f, 10}},
        {"half viewport",
         5,
         {0, 0, -10},
         0,
         {0.5f, 0, 0.5f, 1},
         0,
         0,
         {0, 0, 0},
         {75, 100, 10},
         {0.5f, 0.5f, 10}},
        {"render target",
         4,
         {0, 0, -10},
         0,
         {0, 0, 1, 1},
         64,
         32,
         {4, 2, 0},
         {48, 24, 10},
         {0.75f, 0.75f, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c.size);
        cam->transform()->SetPosition(c.cameraPosition);
        // Zero leaves the aspect to follow the picture. With aspect 1 and size 5 the view is 10
        // units wide, which puts x = 2.5 at 0.75 of the width, pixel 75.
        if (c.aspect > 0) cam->SetAspect(c.aspect);
        cam->rect = c.rect;
        // The target takes the screen's place for pixel size and aspect: 64 × 32 at size 4 sees 16
        // × 8 units, so (4, 2) lands at 0.75 both ways, pixel (48, 24).
        if (c.targetWidth > 0)
            cam->targetTexture = Texture::CreateRenderTarget(c.targetWidth, c.targetHeight);

        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, "world to screen");
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, "world to viewport");
        // z carries the distance in front of the camera, so the way back can restore the world z:
        // 12 from a camera at z = -10 gives 2.
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, "screen to world");
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, "viewport to world");
        ExpectNear(cam->ScreenToViewportPoint(c.screen), c.viewport, "screen to viewport");
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera* cam = MakeCamera(5);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    Screen::Set(300, 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheLowestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    a->depth = 1;
    b->depth = -1;
    EXPECT_EQ(Camera::main(), b);
    // The tag wins over depth: a has the higher depth of 1 and still replaces b.
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    // An inactive object drops its camera from both the choice of main and allCameras, so the tag
    // no longer counts and b is left.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace rendertest
