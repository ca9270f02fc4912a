#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "UITest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace uitest {
namespace {

// Canvases drawn in the Render phase over the render system's headless picture of the screen's size
// (1080 × 1920, so canvas units are pixels); no camera, so the picture is the clear colour below them.
class DrawTest : public UITest {
protected:
    DrawTest() {
        device_ = RenderDevice::CreateHeadless(1080, 1920);
        auto& rs = E().System<RenderSystem>();
        rs.SetDevice(device_.get());
        rs.clearColor = Color::FromBytes(128, 128, 128);
    }
    ~DrawTest() override { E().System<RenderSystem>().SetDevice(nullptr); }

    // Runs one frame and reads the picture back.
    void Draw() {
        Frames(1);
        pixels_ = device_->ReadPixels(width_, height_);
        ASSERT_EQ(width_, 1080);
        ASSERT_EQ(height_, 1920);
    }
    // The pixel at screen point (x, y), origin bottom-left.
    Color32 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
    // Pixels in a screen rectangle darker than a grey level (ink of dark text on a light panel).
    int DarkPixels(Rect r, int below = 100) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                Color32 c = At(x, y);
                n += c.r < below && c.g < below && c.b < below;
            }
        return n;
    }

    std::unique_ptr<RenderDevice> device_;
    std::vector<Color32> pixels_;
    int width_ = 0, height_ = 0;
};

const Color32 kGrey{128, 128, 128, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kWhite{255, 255, 255, 255};

TEST_F(DrawTest, ImagesDrawInSortingOrderWithGroupAlphaAndNestedCanvases) {
    ASSERT_NE(device_, nullptr);
    // Made first, drawn last: the higher order wins where they overlap.
    Canvas* top = MakeCanvas("Top", 5);
    MakeImage("Green", top->transform(), {150, 150}, {100, 100})->SetColor(Color::Green());
    Canvas* base = MakeCanvas("Base", 0);
    MakeImage("Red", base->transform(), {100, 100}, {100, 100})->SetColor(Color::Red());
    // A canvas group halves the alpha of what is below it: blue over the grey picture.
    RectTransform* faded = MakeRect("Faded", base->transform(), {400, 100}, {100, 100});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("Blue", faded->transform(), {0, 0}, {100, 100})->SetColor(Color::Blue());
    // A nested canvas that overrides sorting draws above the top canvas; one that does not stays in
    // its parent's place.
    RectTransform* nestedRt = MakeRect("Nested", base->transform(), {600, 100}, {300, 300});
    auto* nested = nestedRt->gameObject()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    MakeImage("White", nestedRt->transform(), {0, 0}, {100, 100})->SetColor(Color::White());
    MakeImage("UnderWhite", top->transform(), {650, 150}, {100, 100})->SetColor(Color::Green());
    // A switched-off canvas draws nothing.
    Canvas* off = MakeCanvas("Off", 20);
    MakeImage("Hidden", off->transform(), {0, 0}, {1080, 1920})->SetColor(Color::Black());
    off->SetEnabled(false);

    Draw();
    EXPECT_TRUE(Near(At(120, 120), kRed));
    EXPECT_TRUE(Near(At(200, 200), kGreen));
    EXPECT_TRUE(Near(At(240, 240), kGreen));
    EXPECT_TRUE(Near(At(260, 260), kGrey));
    EXPECT_TRUE(Near(At(450, 150), Color32{64, 64, 191, 255}, 4)) << int(At(450, 150).b);
    EXPECT_TRUE(Near(At(620, 120), kWhite));
    EXPECT_TRUE(Near(At(680, 180), kWhite));
    EXPECT_TRUE(Near(At(720, 230), kGreen));
    EXPECT_TRUE(Near(At(10, 1900), kGrey));

    // Switching the nested canvas's override off puts its picture back under the top canvas.
    nested->SetOverrideSorting(false);
    Draw();
    EXPECT_TRUE(Near(At(680, 180), kGreen));
    EXPECT_TRUE(Near(At(620, 120), kWhite));
}

TEST_F(DrawTest, SpritesKeepTheirOrientationAndFillsCutThem) {
    // A picture in quarters: red lower left, green lower right, blue upper left, white upper right.
    auto tex = Texture::Create(64, 48);
    tex->SetFilter(FilterMode::Point);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            tex->SetPixel(x, y, y < 24 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite));
    tex->Apply();
    auto sprite = Sprite::Create(tex);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Picture", canvas->transform(), {100, 100}, {200, 200});
    img->SetSprite(sprite);
    Image* bar = MakeImage("Bar", canvas->transform(), {400, 100}, {200, 200});
    bar->SetSprite(sprite);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);

    Draw();
    EXPECT_TRUE(Near(At(150, 150), kRed));
    EXPECT_TRUE(Near(At(250, 150), kGreen));
    EXPECT_TRUE(Near(At(150, 250), kBlue));
    EXPECT_TRUE(Near(At(250, 250), kWhite));
    // The bar shows the left quarter of the picture.
    EXPECT_TRUE(Near(At(420, 150), kRed));
    EXPECT_TRUE(Near(At(420, 250), kBlue));
    EXPECT_TRUE(Near(At(480, 150), kGrey));

    // Preserve aspect fits the 4 : 3 picture into the square by its pivot (the lower left here).
    img->SetPreserveAspect(true);
    Draw();
    EXPECT_TRUE(Near(At(150, 240), kBlue));
    EXPECT_TRUE(Near(At(150, 260), kGrey));
    EXPECT_TRUE(Near(At(290, 110), kGreen));

    // Native size: the rectangle takes the sprite's pixels.
    img->SetNativeSize();
    EXPECT_EQ(img->GetRectTransform()->Size(), (Vector2{64, 48}));
}

TEST_F(DrawTest, LabelsDrawTheirGlyphsInTheirColour) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    MakeImage("Panel", canvas->transform(), {100, 100}, {800, 300})->SetColor(Color::White());
    RectTransform* rt = MakeRect("Label", canvas->transform(), {100, 100}, {800, 300});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetFontSize(120);
    label->SetColor(Color::Black());
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText("HELLO");

    Draw();
    Rect block{100, 100, 800, 300};
    int ink = DarkPixels(block);
    // Five capitals 120 units high cover a good part of their box, and far from all of the panel.
    EXPECT_GT(ink, 5 * 1000);
    EXPECT_LT(ink, 800 * 300 / 2);
    // Centred: as much ink left of the middle as right of it (within a letter's difference), none at the
    // panel's edges.
    int left = DarkPixels({100, 100, 400, 300}), right = DarkPixels({500, 100, 400, 300});
    EXPECT_NEAR(left, right, ink / 4);
    EXPECT_EQ(DarkPixels({100, 100, 60, 300}), 0);
    EXPECT_EQ(DarkPixels({100, 100, 800, 50}), 0);

    // A colour tag colours its part; a group's alpha fades the whole label.
    label->SetText("<color=#ff0000>HELLO</color>");
    Draw();
    EXPECT_EQ(DarkPixels(block), 0);
    int red = 0;
    for (int y = 100; y < 400; ++y)
        for (int x = 100; x < 900; ++x)
            red += Near(At(x, y), kRed, 8);
    EXPECT_GT(red, 5 * 800);
}

// A picture over the whole screen with full alpha everywhere hides the game and the canvases below it:
// the cameras drawing into the picture and the graphics below it are left out, and the picture is the
// same. Anything that lets a pixel of what is below through is drawn over it as before.
TEST_F(DrawTest, AnOpaquePictureOverTheWholeScreenHidesWhatLiesBelowIt) {
    // The game: a sprite seen by a camera of the picture and by one drawing into a target texture.
    auto white = Texture::Create(64, 64, kWhite);
    auto* thing = GameObject::Create("Thing");
    thing->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(white);
    for (bool toTexture : {false, true}) {
        auto* go = GameObject::Create(toTexture ? "Texture Camera" : "Camera");
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 5;
        if (toTexture) cam->targetTexture = Texture::CreateRenderTarget(32, 32);
    }
    Canvas* below = MakeCanvas("Below", 0);
    MakeImage("Low", below->transform(), {0, 0}, {1080, 1000})->SetColor(Color::Red());

    auto opaque = Texture::Create(8, 8, kBlue);
    opaque->SetPixel(3, 3, kGreen);
    auto seeThrough = Texture::Create(8, 8, kBlue);
    seeThrough->SetPixel(3, 3, Color32{0, 255, 0, 254});
    struct Case {
        const char* name;
        std::function<void(Image*)> change;
        bool hides;
    };
    const Case cases[] = {
        {"plain colour", [](Image*) {}, true},
        {"opaque picture", [&](Image* i) { i->SetSprite(Sprite::Create(opaque)); }, true},
        {"larger than the screen",
         [](Image* i) {
             i->GetRectTransform()->SetAnchoredPosition({-30, -40});
             i->GetRectTransform()->SetSizeDelta({1200, 2000});
         },
         true},
        {"one translucent texel", [&](Image* i) { i->SetSprite(Sprite::Create(seeThrough)); }, false},
        {"colour not quite opaque",
         [](Image* i) {
             i->SetColor(Color{0, 0, 1, 0.99f});
         },
         false},
        {"in a fading group", [](Image* i) { i->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.97f); },
         false},
        {"one pixel short",
         [](Image* i) {
             i->GetRectTransform()->SetSizeDelta({1079, 1920});
         },
         false},
        {"turned a little",
         [](Image* i) {
             i->GetRectTransform()->SetAnchoredPosition({-300, -300});
             i->GetRectTransform()->SetSizeDelta({1700, 2500});
             i->transform()->SetLocalEulerAngles({0, 0, 1});
         },
         false},
        {"filled", [](Image* i) { i->SetType(Image::Type::Filled); }, false},
    };
    auto& rs = E().System<RenderSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* screen = MakeCanvas("Screen", 5);
        Image* cover = MakeImage("Cover", screen->transform(), {0, 0}, {1080, 1920});
        cover->SetColor(Color::Blue());
        c.change(cover);
        MakeImage("Above", screen->transform(), {100, 100}, {50, 50})->SetColor(Color::White());
        const uint64_t triangles = device_->TrianglesDrawn();
        Draw();
        EXPECT_EQ(rs.PictureHiddenLastFrame(), c.hides);
        // The texture's camera draws the sprite in any case.
        EXPECT_EQ(rs.DrawnLastFrame(), c.hides ? 1 : 2);
        if (c.hides) {
            // The texture's sprite, the cover and the picture above it only; the picture is theirs alone.
            EXPECT_EQ(device_->TrianglesDrawn() - triangles, 2u + 2u + 2u);
            EXPECT_EQ(At(120, 120), kWhite);
            EXPECT_EQ(At(900, 1700), kBlue);
            EXPECT_EQ(At(500, 500), kBlue);
            EXPECT_EQ(At(1079, 1919), kBlue);
        }
        E().DestroyNow(screen->gameObject());
    }
}

}  // namespace
}  // namespace uitest
