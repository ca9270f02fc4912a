/*
 * Checks that TriangleFiller fills textured triangles with the same pixels as SDL_RenderGeometry
 * on SDL's software renderer. Compare draws one Case over two copies of a random background, once
 * by SDL and once by Fill, and returns how they differ. Fills is asked first in both comparing
 * tests, because only triangles it accepts are expected to match. A table covers named shapes, a
 * seeded loop covers 400 random ones, and the last test holds the kinds of triangle that Fills
 * must refuse.
 */
#include "engine/render/TriangleFiller.h"

#include <gtest/gtest.h>

#include "SdlReference.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::TriangleFiller;

constexpr int kW = 120;
constexpr int kH = 90;

// One triangle drawn twice over the same background: by SDL's software renderer and by the filler.
struct Case {
    std::string name;
    SDL_Vertex v[3];
    int texW = 16;
    int texH = 16;
    bool blend = true;
    bool clip = false;
    SDL_Rect clipRect{0, 0, kW, kH};
    // Whether anything shows: a wholly faded triangle leaves the background as it is.
    bool shows = true;
};

using Outcome = engine::test::SdlCanvas::Difference;

// Takes texels and then background from rng, and texW and texH decide how many texels are needed,
// so changing one case's texture size also changes the pictures of later cases.
Outcome Compare(const Case& c, std::mt19937& rng) {
    // Texels in the renderer's order and format: ARGB8888, top row first.
    const std::vector<uint32_t> texels = engine::test::PicturePixels(rng, c.texW, c.texH);
    const std::vector<uint32_t> background = engine::test::Noise(rng, kW, kH);

    engine::test::SdlCanvas sdl(background, kW, kH);
    SDL_Texture* texture =
        sdl.Texture(texels, c.texW, c.texH, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (c.clip) SDL_RenderSetClipRect(sdl.Renderer(), &c.clipRect);
    SDL_RenderGeometry(sdl.Renderer(), texture, c.v, 3, nullptr, 0);

    std::vector<uint32_t> mine = background;
    const TriangleFiller::Target target{mine.data(), kW, kH, kW,
                                        c.clip ? c.clipRect : SDL_Rect{0, 0, kW, kH}};
    const TriangleFiller::Source source{texels.data(), c.texW, c.texH, c.texW};
    EXPECT_TRUE(TriangleFiller::Fill(target, source, c.v[0], c.v[1], c.v[2], c.blend)) << c.name;
    return sdl.Compare(mine);
}

// The default white at full alpha leaves the texels as they are, so cases that name no colour test
// position and sampling alone.
SDL_Vertex V(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) {
    return {{x, y}, c, {u, v}};
}

TEST(TriangleFillerTest, FillsThePixelsSdlFills) {
    const SDL_Color faded{255, 255, 255, 140}, tinted{200, 120, 255, 230}, clear{90, 200, 30, 0};
    // Values after the corners fill texW, texH, blend, clip, clipRect and shows in that order. The
    // last case therefore spells out the defaults in between just to set shows to false.
    const std::vector<Case> cases = {
        {"half of a picture turned by 30 degrees",
         {V(40, 10, 0, 0), V(75.98f, 30.78f, 1, 0), V(55.2f, 66.8f, 1, 1)}},
        {"the other half, corners wound the other way",
         {V(40, 10, 0, 0), V(19.2f, 46, 0, 1), V(55.2f, 66.8f, 1, 1)}},
        {"faded", {V(40.4f, 10.6f, 0, 0, faded), V(75.5f, 30.2f, 1, 0, faded), V(55.7f, 66.1f, 1, 1, faded)}},
        {"tinted",
         {V(12.3f, 5.1f, 0, 0, tinted), V(98.7f, 40.2f, 1, 0, tinted), V(30.5f, 80.9f, 0.5f, 1, tinted)}},
        {"copied, not blended", {V(5, 3, 0, 0), V(100, 20, 1, 0), V(40, 85, 1, 1)}, 16, 16, false},
        {"partly off the picture, left and top",
         {V(-30.5f, -12.2f, 0, 0), V(60.3f, 8.8f, 1, 0), V(10.1f, 70.4f, 1, 1)}},
        {"partly off the picture, right and bottom",
         {V(90.5f, 60.2f, 0, 0), V(150.3f, 70.8f, 1, 0), V(100.1f, 130.4f, 0, 1)}},
        {"clipped",
         {V(10, 5, 0, 0), V(110, 25, 1, 0), V(50, 88, 1, 1)},
         16,
         16,
         true,
         true,
         {30, 20, 40, 35}},
        {"a thin sliver", {V(3.2f, 4.1f, 0, 0), V(115.7f, 9.6f, 1, 0.1f), V(4.4f, 6.9f, 0, 0.2f)}},
        {"magnified from a small part",
         {V(8, 8, 0.2f, 0.2f), V(100, 14, 0.4f, 0.25f), V(20, 85, 0.25f, 0.45f)},
         40,
         30},
        {"shrunk from a large picture", {V(50, 30, 0, 0), V(70, 35, 1, 0), V(55, 52, 1, 1)}, 300, 420},
        {"wholly faded",
         {V(12.3f, 5.1f, 0, 0, clear), V(98.7f, 40.2f, 1, 0, clear), V(30.5f, 80.9f, 0.5f, 1, clear)},
         16,
         16,
         true,
         false,
         {0, 0, kW, kH},
         false},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        ASSERT_TRUE(TriangleFiller::Fills(c.v[0], c.v[1], c.v[2])) << c.name;
        const Outcome out = Compare(c, rng);
        if (c.shows) {
            EXPECT_GT(out.drawn, 0) << c.name;
        }
        EXPECT_EQ(out.differing, 0) << c.name;
    }
}

TEST(TriangleFillerTest, FillsThePixelsSdlFillsForManyTriangles) {
    std::mt19937 rng(11);
    // Corners reach 20 pixels beyond the picture on each side, so many triangles are cut by its
    // edges. Texture coordinates stay within 0 to 1, since Fills refuses those past the edge.
    std::uniform_real_distribution<float> x(-20.0f, kW + 20.0f), y(-20.0f, kH + 20.0f), uv(0.0f, 1.0f);
    int differing = 0, drawn = 0, tried = 0;
    for (int i = 0; i < 400; ++i) {
        Case c;
        c.texW = 1 + static_cast<int>(rng() % 60);
        c.texH = 1 + static_cast<int>(rng() % 60);
        // One colour serves all three corners, as Fills refuses colours that change across a
        // triangle. Even rounds are plain white.
        const SDL_Color colour = i % 2 ? SDL_Color{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                                   static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())}
                                       : SDL_Color{255, 255, 255, 255};
        // C++ leaves the order of evaluating call arguments open, so the same seed may give other
        // triangles under another compiler.
        for (SDL_Vertex& v : c.v)
            v = V(x(rng), y(rng), uv(rng), uv(rng), colour);
        c.blend = i % 5 != 0;
        c.clip = i % 4 == 0;
        // The clip may pass the picture's edge: x = 39 with width 89 ends at 128, beyond 120.
        c.clipRect = {static_cast<int>(rng() % 40), static_cast<int>(rng() % 30),
                      30 + static_cast<int>(rng() % 60), 20 + static_cast<int>(rng() % 50)};
        // A refused triangle skips Compare and so takes no texels or background from rng.
        if (!TriangleFiller::Fills(c.v[0], c.v[1], c.v[2])) continue;
        const Outcome out = Compare(c, rng);
        EXPECT_EQ(out.differing, 0) << "triangle " << i;
        differing += out.differing;
        drawn += out.drawn;
        ++tried;
    }
    // Without these two totals the loop could pass by refusing nearly every triangle or by drawing
    // hardly anything.
    EXPECT_GT(tried, 300);
    EXPECT_GT(drawn, 100000) << "the triangles should cover a good part of the picture";
    EXPECT_EQ(differing, 0);
}

TEST(TriangleFillerTest, LeavesToSdlWhatSdlDrawsOtherwise) {
    const SDL_Color red{255, 0, 0, 255};
    struct Refused {
        const char* name;
        SDL_Vertex v[3];
    };
    // Each entry has a single reason to be refused: the last two put the second corner at y = 12
    // instead of 10, so that they have no level side as well.
    const Refused refused[] = {
        // SDL copies halves of upright rectangles instead of filling them.
        {"a level side", {V(10, 10, 0, 0), V(50, 10, 1, 0), V(30, 40, 1, 1)}},
        {"an upright side", {V(10, 10, 0, 0), V(10, 50, 0, 1), V(40, 30, 1, 1)}},
        {"colours blended across it", {V(10, 10, 0, 0), V(50, 12, 1, 0, red), V(30, 40, 1, 1)}},
        {"texture coordinates past the edge", {V(10, 10, 0, 0), V(50, 12, 2, 0), V(30, 40, 1, 1)}},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(TriangleFiller::Fills(r.v[0], r.v[1], r.v[2])) << r.name;
}

}  // namespace
