#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RenderTest.h"
#include "SdlReference.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace rendertest {
namespace {

using namespace engine;

class DeviceTest : public RenderTest {
protected:
    Color32 At(int x, int y) { return device_->CapturePicture()->GetPixel(x, y); }
    // A plain square sprite of `units` world units.
    SpriteRenderer* Square(Color32 colour, float units) {
        auto* sr = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(Texture::Create(4, 4, colour), {0.5f, 0.5f}, 4.0f / units);
        return sr;
    }
};

TEST_F(DeviceTest, OriginsClipAndFill) {
    device_->BeginFrame(Color::Black());
    // Bottom-left origin: (0, 0) is the picture's lower-left corner, where Texture's (0, 0) is too.
    device_->FillRect({0, 0, 10, 10}, Color::Red(), PixelOrigin::BottomLeft);
    device_->FillRect({0, 0, 10, 10}, Color::Green(), PixelOrigin::TopLeft);
    EXPECT_EQ(At(5, 5), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(5, 122), (Color32{0, 255, 0, 255}));
    // A clip limits drawing; an empty clip hides everything (SDL alone would read it as no clip).
    device_->SetClipRect(Rect{20, 20, 10, 10});
    device_->FillRect({0, 0, 96, 128}, Color::Blue());
    EXPECT_EQ(At(25, 128 - 25), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(35, 128 - 25), (Color32{0, 0, 0, 255}));
    device_->SetClipRect(Rect{40, 40, 0, 0});
    device_->FillRect({0, 0, 96, 128}, Color::White());
    EXPECT_EQ(At(35, 128 - 25), (Color32{0, 0, 0, 255}));
    device_->SetClipRect(std::nullopt);
    device_->FillRect({0, 0, 96, 128}, Color(1, 1, 1, 0.5f));
    EXPECT_NEAR(At(50, 50).r, 128, 2);  // blended
}

TEST_F(DeviceTest, BadTriangleIndicesAreRefusedWithAnError) {
    device_->BeginFrame(Color::Black());
    RenderVertex v[3] = {{{0, 0}, Color::White(), {0, 0}},
                         {{50, 0}, Color::White(), {0, 0}},
                         {{0, 50}, Color::White(), {0, 0}}};
    int bad[3] = {0, 1, 3};
    device_->DrawGeometry(v, bad, nullptr);
    EXPECT_TRUE(log_.HasError("Triangle index 3 is outside the 3 vertices"));
    EXPECT_EQ(At(5, 127 - 5), (Color32{0, 0, 0, 255}));
    device_->DrawGeometry(v, {}, nullptr);
    EXPECT_EQ(At(5, 127 - 5), (Color32{255, 255, 255, 255}));

    // The same through a mesh: logged once, not drawn, and the frame goes on.
    MakeCamera(4);
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 7};
    auto* go = GameObject::Create("Broken");
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>();
    log_.Clear();
    Frames(3);
    EXPECT_EQ(log_.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log_.Contains("Mesh of Broken has triangle indices"));
}

TEST_F(DeviceTest, TextureCoordinatesOnTexelEdgesHitThoseEdges) {
    // Twelve rows in three bands of four (red, green, blue from the top). Coordinates such as 1 − 8/12
    // land a rounding error below the band's edge, which SDL's software blits would truncate.
    auto tex = Texture::Create(1, 12);
    for (int y = 0; y < 12; ++y)
        tex->SetPixel(0, y, y >= 8 ? Color32{255, 0, 0} : y >= 4 ? Color32{0, 255, 0} : Color32{0, 0, 255});
    tex->SetFilter(FilterMode::Point);
    device_->BeginFrame(Color::Black());
    const float v0 = 1.0f - 8.0f / 12.0f, v1 = 1.0f - 4.0f / 12.0f;  // the green band
    RenderVertex q[4] = {{{0, 0}, Color::White(), {0, v0}},
                         {{32, 0}, Color::White(), {1, v0}},
                         {{32, 32}, Color::White(), {1, v1}},
                         {{0, 32}, Color::White(), {0, v1}}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    device_->DrawGeometry(q, quad, tex.get());
    for (int y = 0; y < 32; ++y)
        EXPECT_EQ(At(16, 127 - y), (Color32{0, 255, 0, 255})) << y;
}

// Rectangles are drawn as blits in software: texel for texel at their own size, plain and tinted alike
// (a tint kept for many frames draws from a tinted copy), nothing for an invisible one, and a texture's
// changed rows reach the device without the rest.
TEST_F(DeviceTest, RectanglesDrawTheirTexelsExactly) {
    auto picture = Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture->SetPixel(x, y,
                              Color32(static_cast<uint8_t>(40 + 60 * x), static_cast<uint8_t>(40 + 60 * y),
                                      200, x == 3 && y == 3 ? 128 : 255));
    picture->Apply();
    picture->SetFilter(FilterMode::Point);
    const Color tint(1.0f, 0.5f, 0.25f, 0.5f);
    auto expect = [&](Color32 p, Color t) {
        // Over black: the tinted texel weighted by its alpha (SDL's integer products, within rounding).
        const float a = static_cast<float>(p.a) / 255.0f * t.a;
        return Color32(static_cast<uint8_t>(std::lround(p.r * t.r * a)),
                       static_cast<uint8_t>(std::lround(p.g * t.g * a)),
                       static_cast<uint8_t>(std::lround(p.b * t.b * a)), 255);
    };
    auto check = [&](Color t, const char* what) {
        // The picture lands at pixels 10..13 counted from the bottom-left, a fraction off the grid.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const Color32 got = At(10 + x, 10 + y), want = expect(picture->GetPixel(x, y), t);
                EXPECT_NEAR(got.r, want.r, 2) << what << " texel " << x << "," << y;
                EXPECT_NEAR(got.g, want.g, 2) << what << " texel " << x << "," << y;
                EXPECT_NEAR(got.b, want.b, 2) << what << " texel " << x << "," << y;
            }
        EXPECT_EQ(At(9, 10), (Color32{0, 0, 0, 255})) << what;
        EXPECT_EQ(At(14, 13), (Color32{0, 0, 0, 255})) << what;
    };
    const Rect place{10.2f, 10.3f, 4, 4};
    for (int frame = 0; frame < 15; ++frame) {
        device_->BeginFrame(Color::Black());
        device_->DrawTexture(*picture, std::nullopt, place, tint, PixelOrigin::BottomLeft);
        check(tint, frame == 0 ? "first tinted frame" : "later tinted frame");
    }
    device_->BeginFrame(Color::Black());
    device_->DrawTexture(*picture, std::nullopt, place, Color::White(), PixelOrigin::BottomLeft);
    check(Color::White(), "untinted");
    device_->DrawTexture(*picture, std::nullopt, {0, 0, 96, 128}, Color::Clear(), PixelOrigin::BottomLeft);
    check(Color::White(), "under an invisible one");

    // One row changed after the first upload: it shows, and the others stay.
    for (int x = 0; x < 4; ++x)
        picture->SetPixel(x, 1, Color32{255, 255, 255, 255});
    picture->ApplyRows(1, 1);
    device_->BeginFrame(Color::Black());
    device_->DrawTexture(*picture, std::nullopt, place, Color::White(), PixelOrigin::BottomLeft);
    check(Color::White(), "after one row changed");
}

// A whole picture a fraction larger than its own size (a button scaling in) has more pixels than texels,
// so it is no blit; laid out from its lower-left corner, as pictures are, it lands pixel for pixel as
// SDL's renderer draws the same triangles, over a picture of its own, tinted or not, and within a clip.
TEST_F(DeviceTest, PicturesAFractionLargerThanTheirSizeLandAsSdlDrawsThem) {
    struct Case {
        const char* name;
        int tw, th;
        float x0, y0, x1, y1;
        Color tint;
        bool clip = false;
    };
    const Case cases[] = {
        {"wider and taller", 60, 40, 10.41f, 20.28f, 70.59f, 60.72f, Color::White()},
        {"wider by a pixel, its own height", 50, 30, 20.3f, 60.2f, 70.75f, 90.45f, Color::White()},
        {"fading", 60, 40, 10.96f, 20.49f, 71.3f, 60.83f, Color(1, 1, 1, 0.6f)},
        {"tinted", 70, 20, 12.45f, 70.24f, 82.9f, 90.4f, Color(0.8f, 0.5f, 1, 1)},
        {"crossing the clip", 60, 40, 30.41f, 80.28f, 90.59f, 120.72f, Color::White(), true},
    };
    constexpr int kW = 96, kH = 128;
    const SDL_Rect clip{0, 0, 72, 110};
    std::mt19937 rng(15);
    // A picture of ARGB pixels (top row first) as a texture, whose rows count from the bottom.
    auto texture = [](const std::vector<uint32_t>& px, int w, int h) {
        auto t = Texture::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = px[static_cast<size_t>(y * w + x)];
                t->SetPixel(x, h - 1 - y,
                            {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                             static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
            }
        t->Apply();
        return t;
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> background = engine::test::PicturePixels(rng, kW, kH);
        for (uint32_t& p : background)
            p |= 0xFF000000u;
        const std::vector<uint32_t> texels = engine::test::PicturePixels(rng, c.tw, c.th);
        const SDL_Color col{static_cast<uint8_t>(std::lround(c.tint.r * 255)),
                            static_cast<uint8_t>(std::lround(c.tint.g * 255)),
                            static_cast<uint8_t>(std::lround(c.tint.b * 255)),
                            static_cast<uint8_t>(std::lround(c.tint.a * 255))};
        // Lower-left, upper-left, upper-right, lower-right, rows counted from the top.
        const SDL_Vertex v[4] = {{{c.x0, c.y1}, col, {0, 1}},
                                 {{c.x0, c.y0}, col, {0, 0}},
                                 {{c.x1, c.y0}, col, {1, 0}},
                                 {{c.x1, c.y1}, col, {1, 1}}};
        const int quad[6] = {0, 1, 2, 0, 2, 3};

        engine::test::SdlCanvas sdl(background, kW, kH);
        SDL_Texture* native = sdl.Texture(texels, c.tw, c.th, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
        if (c.clip) SDL_RenderSetClipRect(sdl.Renderer(), &clip);
        SDL_RenderGeometry(sdl.Renderer(), native, v, 4, quad, 6);

        auto back = texture(background, kW, kH);
        auto picture = texture(texels, c.tw, c.th);
        device_->BeginFrame(Color::Black());
        device_->DrawTexture(*back, std::nullopt, {0, 0, kW, kH}, Color::White(), PixelOrigin::TopLeft,
                             BlendMode::None);
        // The clip counts rows from the top, as SDL's does.
        if (c.clip) device_->SetClipRect(Rect{0, 0, 72, 110});
        RenderVertex q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = {{v[k].position.x, v[k].position.y}, c.tint, {v[k].tex_coord.x, v[k].tex_coord.y}};
        device_->DrawGeometry(q, quad, picture.get());
        device_->SetClipRect(std::nullopt);

        auto mine = device_->CapturePicture();
        int differing = 0, drawn = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t p = sdl.At(x, y);
                const Color32 got = mine->GetPixel(x, kH - 1 - y);
                differing += got != Color32{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                            static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)};
                drawn += p != background[static_cast<size_t>(y * kW + x)];
            }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(drawn, 100) << c.name;
    }
}

// A large texture (a glyph atlas) keeps its tinted copy in tiles: a part drawn across tile edges lands
// texel for texel, tinted, in the first frames and from the copy alike, and a change of its pixels shows.
TEST_F(DeviceTest, LargeTexturesDrawTintedPartsAcrossTheirTiles) {
    constexpr int kSize = 520;
    auto atlas = Texture::Create(kSize, kSize);
    auto pattern = [](int x, int y, int shift) {
        return Color32(static_cast<uint8_t>(x * 7 + shift), static_cast<uint8_t>(y * 5), 200,
                       (x + y) % 3 == 0 ? 128 : 255);
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            atlas->SetPixel(x, y, pattern(x, y, 0));
    atlas->Apply();
    atlas->SetFilter(FilterMode::Point);
    const Color tint(0.5f, 0.75f, 1.0f, 0.5f);
    // 20 × 20 texels from (54, 54) counted from the top: across the corner of four tiles.
    const Rect source{54, 54, 20, 20};
    auto check = [&](int shift, const std::string& what) {
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 20; ++i) {
                const Color32 p = pattern(54 + i, kSize - 1 - (73 - j), shift), got = At(10 + i, 10 + j);
                const float a = static_cast<float>(p.a) / 255.0f * tint.a;
                ASSERT_NEAR(got.r, p.r * tint.r * a, 2) << what << " pixel " << i << "," << j;
                ASSERT_NEAR(got.g, p.g * tint.g * a, 2) << what << " pixel " << i << "," << j;
                ASSERT_NEAR(got.b, p.b * tint.b * a, 2) << what << " pixel " << i << "," << j;
            }
        EXPECT_EQ(At(9, 10), (Color32{0, 0, 0, 255})) << what;
        EXPECT_EQ(At(30, 29), (Color32{0, 0, 0, 255})) << what;
    };
    for (int shift : {0, 90}) {
        if (shift != 0) {
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    atlas->SetPixel(x, y, pattern(x, y, shift));
            atlas->Apply();
        }
        for (int frame = 0; frame < 15; ++frame) {
            device_->BeginFrame(Color::Black());
            device_->DrawTexture(*atlas, source, {10.2f, 10.3f, 20, 20}, tint, PixelOrigin::BottomLeft);
            check(shift, "pattern " + std::to_string(shift) + " frame " + std::to_string(frame));
        }
    }
}

TEST_F(DeviceTest, CamerasDrawInDepthOrderWithinTheirRectangles) {
    // A full-screen camera, and a later one over the top-right quarter that draws without clearing.
    Camera* back = MakeCamera(4);
    back->backgroundColor = Color::Blue();
    back->cullingMask = 0;
    auto* frontGo = GameObject::Create("Front");
    frontGo->transform()->SetPosition({0, 0, -10});
    Camera* front = frontGo->AddComponent<Camera>();
    front->orthographicSize = 4;
    front->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    front->depth = 1;
    front->backgroundColor = Color::Red();
    Frames(1);
    EXPECT_EQ(At(10, 10), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(90, 120), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(40, 120), (Color32{0, 0, 255, 255}));
    // Its sprite is drawn at the middle of its own rectangle, and nowhere outside it.
    auto* sr = GameObject::Create("Dot")->AddComponent<SpriteRenderer>();
    // 12 units: wider than the small camera's view, so it reaches past its rectangle.
    sr->sprite = Sprite::Create(Texture::Create(4, 4, {0, 255, 0}), {0.5f, 0.5f}, 4.0f / 12.0f);
    Frames(1);
    EXPECT_EQ(At(72, 96), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(50, 96), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(30, 96), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(72, 50), (Color32{0, 0, 255, 255}));
    // Swapping depths puts the full-screen camera over the small one.
    back->depth = 2;
    Frames(1);
    EXPECT_EQ(At(90, 120), (Color32{0, 0, 255, 255}));
}

TEST_F(DeviceTest, CameraDrawsIntoItsTargetTexture) {
    // A second camera sees layer 5 into a 32 × 32 target; the main camera shows that target on a mesh.
    auto target = Texture::CreateRenderTarget(32, 32);
    auto* waterCamGo = GameObject::Create("WaterCamera");
    waterCamGo->transform()->SetPosition({100, 0, -10});
    auto* waterCam = waterCamGo->AddComponent<Camera>();
    waterCam->orthographicSize = 1;
    waterCam->targetTexture = target;
    waterCam->backgroundColor = Color::Clear();
    waterCam->cullingMask = 1u << 5;
    waterCam->depth = -1;
    SpriteRenderer* drop = Square({0, 0, 255}, 1.0f);
    drop->transform()->SetPosition({100, 0, 0});
    drop->gameObject()->SetLayer(5);

    Camera* main = MakeCamera(4);
    main->backgroundColor = Color::Black();
    main->cullingMask = ~(1u << 5);
    auto* show = GameObject::Create("WaterPicture");
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    quad->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    show->AddComponent<MeshFilter>()->mesh = quad;
    show->AddComponent<MeshRenderer>()->material = std::make_shared<Material>(target);
    Frames(1);

    auto picture = device_->CaptureTarget(target.get());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPixel(16, 16), (Color32{0, 0, 255, 255}));  // the drop, seen by the water camera
    EXPECT_EQ(picture->GetPixel(1, 1).a, 0);                          // clear around it
    // On the screen the drop fills the middle half of the 4-unit quad: 64 pixels across, the middle 32.
    EXPECT_EQ(At(48, 64), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(48 + 24, 64), (Color32{0, 0, 0, 255}));
}

TEST_F(DeviceTest, SpriteMaskLimitsMaskedRenderersToItsOpaqueArea) {
    Camera* cam = MakeCamera(4);  // 16 pixels per unit, origin at (48, 64)
    cam->backgroundColor = Color::Black();
    // A 2 × 2 unit mask picture whose left half is transparent: only its right half masks.
    auto maskTex = Texture::Create(8, 8, {255, 255, 255, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            maskTex->SetPixel(x, y, {0, 0, 0, 0});
    auto* maskGo = GameObject::Create("Mask");
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->sprite = Sprite::Create(maskTex, {0.5f, 0.5f}, 4.0f);
    EXPECT_EQ(mask->WorldBounds(), (Rect{0, -1, 1, 2}));

    SpriteRenderer* water = Square({0, 0, 255}, 4.0f);
    water->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    SpriteRenderer* free = Square({255, 0, 0}, 4.0f);
    free->transform()->SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(At(48 + 8, 64), (Color32{0, 0, 255, 255}));        // inside the mask's opaque half
    EXPECT_EQ(At(48 - 8, 64), (Color32{0, 0, 0, 255}));          // its transparent half hides the water
    EXPECT_EQ(At(48 + 24, 64), (Color32{0, 0, 0, 255}));         // outside the mask
    EXPECT_EQ(At(48 - 24, 64 + 48), (Color32{255, 0, 0, 255}));  // unmasked renderers are untouched

    // A camera that does not see the mask's layer shows masked renderers nowhere.
    maskGo->SetLayer(3);
    cam->cullingMask = ~(1u << 3);
    Frames(1);
    EXPECT_EQ(At(48 + 8, 64), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace rendertest
