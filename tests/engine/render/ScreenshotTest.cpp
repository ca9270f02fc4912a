#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "RenderTest.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using namespace engine;

// A fixed small scene, the same in every run: a rotated checker sprite, a polyline with round caps and
// corners from red to blue, and a textured colour mesh, on a dark blue background.
class ScreenshotTest : public RenderTest {
protected:
    void BuildScene() {
        Camera* cam = MakeCamera(4.0f);
        cam->backgroundColor = Color::FromBytes(20, 30, 60);

        auto checker = Texture::Create(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checker->SetPixel(x, y, ((x / 2 + y / 2) % 2) ? Color32{250, 200, 40} : Color32{40, 160, 90});
        checker->SetFilter(FilterMode::Point);
        auto* spriteGo = GameObject::Create("Sprite");
        spriteGo->transform()->SetPosition({-1.2f, 2.0f, 0});
        spriteGo->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
        auto* sr = spriteGo->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(checker, {0.5f, 0.5f}, 4.0f);

        auto* lineGo = GameObject::Create("Line");
        auto* lr = lineGo->AddComponent<LineRenderer>();
        const Vector3 pts[] = {{-2.2f, -0.5f, 0}, {-0.5f, 0.6f, 0}, {0.8f, -0.8f, 0}, {2.2f, 0.2f, 0}};
        lr->SetPositions(pts);
        lr->startWidth = 0.35f;
        lr->endWidth = 0.2f;
        lr->startColor = Color::Red();
        lr->endColor = Color::Blue();
        lr->numCapVertices = 5;
        lr->numCornerVertices = 3;
        lr->sortingOrder = 1;

        auto gradient = Texture::Create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                gradient->SetPixel(
                    x, y, Color32(static_cast<uint8_t>(60 * x + 60), static_cast<uint8_t>(60 * y + 60), 255));
        gradient->SetFilter(FilterMode::Point);
        auto* meshGo = GameObject::Create("Mesh");
        meshGo->transform()->SetPosition({0.8f, -2.5f, 0});
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {
            {-1.5f, -0.8f, 0}, {1.5f, -0.8f, 0}, {1.5f, 0.8f, 0}, {-1.5f, 0.8f, 0}, {0, 1.4f, 0}};
        mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 1}};
        mesh->colors = {Color::White(), Color::White(), Color::White(), Color::White(),
                        Color(1, 0.5f, 0.5f, 1)};
        mesh->triangles = {0, 1, 2, 0, 2, 3, 3, 2, 4};
        meshGo->AddComponent<MeshFilter>()->mesh = mesh;
        auto* mr = meshGo->AddComponent<MeshRenderer>();
        mr->material = std::make_shared<Material>(gradient);
    }

    // Largest per-channel difference, and the number of pixels differing by more than `tolerance`.
    struct Diff {
        int maxDelta = 0;
        int overTolerance = 0;
    };
    static Diff Compare(const Texture& a, const Texture& b, int tolerance) {
        Diff d;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                int m = std::max(
                    {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
                d.maxDelta = std::max(d.maxDelta, m);
                if (m > tolerance) ++d.overTolerance;
            }
        return d;
    }
};

TEST_F(ScreenshotTest, FixedSceneMatchesStoredPicture) {
    BuildScene();
    Frames(1);
    auto shot = device_->CapturePicture();
    ASSERT_TRUE(shot);
    const std::string reference = DataPath("fixed_scene.png");
    // Set BRIMFUL_UPDATE_PICTURES=1 to rewrite the stored picture after a deliberate change of drawing.
    if (std::getenv("BRIMFUL_UPDATE_PICTURES")) {
        ASSERT_TRUE(shot->SavePng(reference));
    }
    auto stored = Texture::Load(reference);
    ASSERT_TRUE(stored) << "stored picture missing: " << reference;
    ASSERT_EQ(stored->Width(), shot->Width());
    ASSERT_EQ(stored->Height(), shot->Height());
    // Small rasterisation differences between SDL versions are allowed; a moved or missing shape is not.
    Diff d = Compare(*shot, *stored, 24);
    EXPECT_LE(d.overTolerance, shot->Width() * shot->Height() / 200) << "largest difference " << d.maxDelta;
}

TEST_F(ScreenshotTest, ScreenshotFileIsThePicture) {
    BuildScene();
    const std::string path = (std::filesystem::temp_directory_path() / "brimful_render_shot.png").string();
    std::filesystem::remove(path);
    system_->RequestScreenshot(path);
    Frames(1);
    ASSERT_TRUE(system_->LastScreenshotsOk());
    auto written = Texture::Load(path);
    ASSERT_TRUE(written);
    auto shot = device_->CapturePicture();
    EXPECT_EQ(Compare(*written, *shot, 0).overTolerance, 0);
    std::filesystem::remove(path);
}

// The windowed path (a picture target texture copied into the window) against the headless surface. The
// dummy video driver gives a window with no display; SDL's renderer for it draws in software, as it
// would on a desktop without a graphics driver.
TEST_F(ScreenshotTest, WindowBackendDrawsTheSamePicture) {
    BuildScene();
    Frames(1);
    auto headless = device_->CapturePicture();

    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 200, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto windowed = RenderDevice::CreateForWindow(window);
        ASSERT_TRUE(windowed);
        EXPECT_FALSE(windowed->IsHeadless());
        ASSERT_TRUE(windowed->SetPictureSize(headless->Width(), headless->Height()));
        windowed->SetPresentBox({52, 36, 96, 128});
        system_->SetDevice(windowed.get());
        Frames(1);
        windowed->Present();
        // The picture survives presenting, for screenshots.
        auto shot = windowed->CapturePicture();
        ASSERT_TRUE(shot);
        Diff d = Compare(*shot, *headless, 24);
        EXPECT_LE(d.overTolerance, shot->Width() * shot->Height() / 200)
            << "largest difference " << d.maxDelta;
        system_->SetDevice(device_.get());
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Textures moved to the window's device come back to the headless one.
    Frames(1);
    EXPECT_EQ(Compare(*device_->CapturePicture(), *headless, 0).overTolerance, 0);
}

}  // namespace
}  // namespace rendertest
