#include <SDL_image.h>
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace rendertest {
namespace {

using namespace engine;

class TextureTest : public RenderTest {};

TEST_F(TextureTest, PixelsAreKeptBottomRowFirst) {
    // SDL's own reading of the file: its first row is the picture's top.
    SDL_Surface* raw = IMG_Load(DataPath("corners.png").c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* top = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(top[0], 255);  // top-left is red
    EXPECT_EQ(top[1], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(raw);

    auto t = Texture::Load(DataPath("corners.png"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPixel(0, 1), (Color32{255, 0, 0, 255}));  // top-left
    EXPECT_EQ(t->GetPixel(1, 1), (Color32{0, 255, 0, 255}));  // top-right
    EXPECT_EQ(t->GetPixel(0, 0), (Color32{0, 0, 255, 255}));  // bottom-left
    EXPECT_EQ(t->GetPixel(1, 0), (Color32{255, 255, 255, 128}));
    EXPECT_EQ(t->Pixels()[0], t->GetPixel(0, 0));
    EXPECT_EQ(t->GetPixel(5, 5), (Color32{0, 0, 0, 0}));  // outside
}

TEST_F(TextureTest, SvgIsRasterisedAtTheAskedSize) {
    struct Case {
        int w, h, wantW, wantH;
    };
    const Case cases[] = {{0, 0, 10, 20}, {40, 80, 40, 80}, {64, 0, 64, 128}, {0, 50, 25, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto t = Texture::Load(DataPath("two_halves.svg"), c.w, c.h);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Width(), c.wantW);
        EXPECT_EQ(t->Height(), c.wantH);
        // The SVG's top half is red and its bottom half blue.
        Color32 upper = t->GetPixel(t->Width() / 2, t->Height() * 3 / 4);
        Color32 lower = t->GetPixel(t->Width() / 2, t->Height() / 4);
        EXPECT_GT(upper.r, 200);
        EXPECT_LT(upper.b, 50);
        EXPECT_GT(lower.b, 200);
        EXPECT_LT(lower.r, 50);
    }
}

TEST_F(TextureTest, CacheSharesOneTexturePerPathAndSize) {
    auto a = TextureCache::Get(DataPath("two_halves.svg"), 40, 80);
    auto b = TextureCache::Get(DataPath("two_halves.svg"), 40, 80);
    auto c = TextureCache::Get(DataPath("two_halves.svg"), 20, 40);
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(c->Width(), 20);
    EXPECT_EQ(TextureCache::Hits(), 1u);
    EXPECT_EQ(TextureCache::Misses(), 2u);
    EXPECT_EQ(TextureCache::Size(), 2);
    // A raster picture is one entry whatever size is asked.
    auto png = TextureCache::Get(DataPath("corners.png"));
    EXPECT_EQ(TextureCache::Get(DataPath("corners.png"), 64, 64), png);
    EXPECT_EQ(png->Width(), 2);
    EXPECT_EQ(TextureCache::Size(), 3);
}

TEST_F(TextureTest, MissingFileGivesOneClearErrorAndDrawsNothing) {
    const std::string path = DataPath("no_such_picture.png");
    EXPECT_EQ(TextureCache::Get(path), nullptr);
    EXPECT_EQ(TextureCache::Get(path), nullptr);
    int errors = 0;
    for (const auto& line : log_.Lines())
        if (line.level == Log::Level::Error &&
            line.text.rfind("Texture could not be loaded: " + path, 0) == 0)
            ++errors;
    EXPECT_EQ(errors, 1);

    // A sprite made from it is none, and a renderer without a sprite simply draws nothing.
    MakeCamera(4)->backgroundColor = Color::Black();
    auto* sr = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(TextureCache::Get(path));
    EXPECT_EQ(sr->sprite, nullptr);
    Frames(1);
    EXPECT_EQ(device_->CapturePicture()->GetPixel(48, 64), (Color32{0, 0, 0, 255}));

    const std::string notPicture = std::string(BRIMFUL_SOURCE_DIR) + "/tests/engine/render/CMakeLists.txt";
    EXPECT_EQ(Texture::Load(notPicture), nullptr);
    EXPECT_TRUE(log_.Contains("Texture could not be loaded: " + notPicture));
}

TEST_F(TextureTest, ChangedPixelsAreUploadedAfterApply) {
    MakeCamera(4);
    auto tex = Texture::Create(4, 4, {255, 0, 0});
    auto* sr = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0.5f, 0.5f}, 1.0f);
    Frames(1);
    EXPECT_EQ(device_->CapturePicture()->GetPixel(48, 64), (Color32{255, 0, 0, 255}));
    // Writing through the live view changes nothing on screen until Apply.
    for (int i = 0; i < 16; ++i)
        tex->Pixels()[i] = {0, 0, 255, 255};
    Frames(1);
    EXPECT_EQ(device_->CapturePicture()->GetPixel(48, 64), (Color32{255, 0, 0, 255}));
    tex->Apply();
    Frames(1);
    EXPECT_EQ(device_->CapturePicture()->GetPixel(48, 64), (Color32{0, 0, 255, 255}));
}

// A rectangle of pixels marked changed reaches the device on its own, also when it makes an opaque
// picture partly clear, and falls back to marking its rows while the device copy is missing or behind.
TEST_F(TextureTest, ChangedRectanglesReachTheDevice) {
    auto tex = Texture::Create(8, 8, {200, 0, 0, 255});
    tex->SetFilter(FilterMode::Point);
    const Rect place{0, 0, 8, 8};
    auto check = [&](const char* what) {
        device_->BeginFrame(Color::Green());
        device_->DrawTexture(*tex, std::nullopt, place, Color::White(), PixelOrigin::BottomLeft);
        auto shot = device_->CapturePicture();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const Color32 p = tex->GetPixel(x, y);
                const Color32 want = p.a == 0 ? Color32{0, 255, 0, 255} : Color32{p.r, p.g, p.b, 255};
                ASSERT_EQ(shot->GetPixel(x, y), want) << what << " pixel " << x << "," << y;
            }
    };
    auto paint = [&](int x0, int y0, int w, int h, Color32 c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                tex->SetPixel(x, y, c);
    };
    paint(1, 1, 2, 2, {0, 0, 250, 255});
    tex->ApplyRect(1, 1, 2, 2);  // no device copy yet
    check("first upload");
    paint(3, 5, 4, 2, {0, 0, 0, 0});
    const uint64_t version = tex->Version();
    tex->ApplyRect(3, 5, 4, 2);
    EXPECT_GT(tex->Version(), version);
    check("a clear rectangle in an opaque picture");
    paint(0, 0, 8, 1, {10, 20, 30, 255});
    tex->ApplyRows(0, 1);  // pending rows: the rectangle waits with them
    paint(5, 2, 3, 3, {90, 90, 90, 255});
    tex->ApplyRect(5, 2, 3, 3);
    check("a rectangle behind pending rows");
    paint(6, 6, 1, 1, {1, 2, 3, 255});
    tex->ApplyRect(6, 6, 40, 40);  // clipped to the texture
    tex->ApplyRect(-5, 2, 3, 3);   // wholly outside
    check("clipped rectangles");
}

TEST_F(TextureTest, SpriteRectPivotAndFlip) {
    // Left half red, right half green; the sprite uses the right half with its pivot at its left edge.
    auto tex = Texture::Create(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            tex->SetPixel(x, y, x < 4 ? Color32{255, 0, 0} : Color32{0, 255, 0});
    tex->SetFilter(FilterMode::Point);
    auto sprite = Sprite::Create(tex, Rect{4, 0, 4, 4}, {0.0f, 0.5f}, 4.0f);
    EXPECT_EQ(sprite->bounds(), (Rect{0, -0.5f, 1, 1}));
    Camera* cam = MakeCamera(4);  // 16 pixels per unit
    cam->backgroundColor = Color::Black();
    auto* sr = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    Frames(1);
    auto shot = device_->CapturePicture();
    EXPECT_EQ(shot->GetPixel(48 + 8, 64), (Color32{0, 255, 0, 255}));  // right of the pivot
    EXPECT_EQ(shot->GetPixel(48 - 8, 64), (Color32{0, 0, 0, 255}));    // nothing left of it
    sr->flipX = true;
    Frames(1);
    shot = device_->CapturePicture();
    EXPECT_EQ(shot->GetPixel(48 + 8, 64), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel(48 - 8, 64), (Color32{0, 255, 0, 255}));
}

TEST_F(TextureTest, SlicedSpritesKeepTheirBorders) {
    // 12 × 12 pixels: a red frame 4 pixels wide around a green middle; 4 pixels per unit.
    auto tex = Texture::Create(12, 12, {255, 0, 0});
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            tex->SetPixel(x, y, {0, 255, 0});
    tex->SetFilter(FilterMode::Point);
    Camera* cam = MakeCamera(4);  // 16 pixels per unit, origin at (48, 64)
    cam->backgroundColor = Color::Black();
    auto* sr = GameObject::Create("Panel")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, Rect{0, 0, 12, 12}, {0.5f, 0.5f}, 4.0f, {4, 4, 4, 4});
    sr->drawMode = SpriteRenderer::DrawMode::Sliced;
    sr->size = {5, 3};  // 80 × 48 pixels; the frame stays 1 unit (16 pixels) wide
    EXPECT_EQ(sr->LocalBounds(), (Rect{-2.5f, -1.5f, 5, 3}));
    Frames(1);
    auto shot = device_->CapturePicture();
    EXPECT_EQ(shot->GetPixel(48 - 40 + 8, 64), (Color32{255, 0, 0, 255}));   // left frame
    EXPECT_EQ(shot->GetPixel(48 - 40 + 20, 64), (Color32{0, 255, 0, 255}));  // middle, stretched
    EXPECT_EQ(shot->GetPixel(48 + 40 - 8, 64), (Color32{255, 0, 0, 255}));   // right frame
    EXPECT_EQ(shot->GetPixel(48, 64 + 24 - 8), (Color32{255, 0, 0, 255}));   // top frame
    EXPECT_EQ(shot->GetPixel(48, 64 + 24 - 20), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(shot->GetPixel(48 - 44, 64), (Color32{0, 0, 0, 255}));  // outside
}

}  // namespace
}  // namespace rendertest
