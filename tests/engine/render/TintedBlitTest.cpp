/*
 * Checks that TintedBlit puts down the same pixels as SDL's software renderer, using SDL itself as
 * the reference instead of stored pictures. Compare makes a random picture and background, draws
 * one Case over two copies of that background, once through an SdlCanvas and once through the
 * blit, and returns the difference. One test walks a table of named cases, the other makes up 200
 * copies. Both start from a fixed seed and hand the same generator and the same blit from case to
 * case, so a case's pixels depend on the cases before it.
 */
#include "engine/render/TintedBlit.h"

#include <gtest/gtest.h>

#include "SdlReference.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::TintedBlit;

constexpr int kW = 120;
constexpr int kH = 90;

// One tinted copy drawn twice over the same background: by SDL's software renderer (smooth filter,
// blended) and by the blit.
struct Case {
    std::string name;
    SDL_Rect from;
    SDL_Rect to;
    SDL_Color tint;
    bool clip = false;
    SDL_Rect clipRect{0, 0, kW, kH};
};

constexpr int kTexW = 40;
constexpr int kTexH = 30;

using Outcome = engine::test::SdlCanvas::Difference;

// Takes the texels from rng before the background, so adding or moving a case changes the pictures
// of those after it. A Draw that returns false is recorded without stopping, and the comparison
// still runs.
Outcome Compare(const Case& c, std::mt19937& rng, TintedBlit& blit) {
    const std::vector<uint32_t> texels = engine::test::PicturePixels(rng, kTexW, kTexH);
    const std::vector<uint32_t> background = engine::test::Noise(rng, kW, kH);

    engine::test::SdlCanvas sdl(background, kW, kH);
    SDL_Texture* texture = sdl.Texture(texels, kTexW, kTexH, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(texture, c.tint.a);
    if (c.clip) SDL_RenderSetClipRect(sdl.Renderer(), &c.clipRect);
    SDL_RenderCopy(sdl.Renderer(), texture, &c.from, &c.to);

    std::vector<uint32_t> mine = background;
    const TintedBlit::Target target{mine.data(), kW, kH, kW, c.clip ? c.clipRect : SDL_Rect{0, 0, kW, kH}};
    const TintedBlit::Source source{texels.data(), kTexW, kTexH, kTexW};
    EXPECT_TRUE(blit.Draw(target, source, c.from, c.to, c.tint)) << c.name;
    return sdl.Compare(mine);
}

const SDL_Color kFaded{255, 255, 255, 140};
const SDL_Color kTinted{200, 120, 60, 210};
const SDL_Color kPlain{255, 255, 255, 255};

TEST(TintedBlitTest, DrawsThePixelsSdlDraws) {
    const Case cases[] = {
        {"own size", {0, 0, kTexW, kTexH}, {20, 15, kTexW, kTexH}, kFaded},
        {"own size, tinted", {5, 3, 30, 20}, {50, 40, 30, 20}, kTinted},
        {"own size over the top-left corner", {0, 0, kTexW, kTexH}, {-12, -7, kTexW, kTexH}, kFaded},
        {"own size in a clip", {0, 0, kTexW, kTexH}, {10, 10, kTexW, kTexH}, kTinted, true, {20, 18, 25, 9}},
        {"twice the size", {0, 0, kTexW, kTexH}, {10, 10, 80, 60}, kFaded},
        {"stretched unevenly, tinted", {3, 2, 31, 23}, {7, 5, 97, 41}, kTinted},
        {"shrunk", {0, 0, kTexW, kTexH}, {30, 30, 27, 13}, kFaded},
        {"wider than the picture", {0, 0, kTexW, kTexH}, {-40, 20, 200, 50}, kFaded},
        {"over the bottom-right corner, tinted", {2, 2, 36, 26}, {90, 70, 71, 53}, kTinted},
        {"wider than the picture in a clip",
         {0, 0, kTexW, kTexH},
         {-30, 0, 180, 90},
         kTinted,
         true,
         {10, 20, 60, 30}},
        {"stretched inside a clip", {0, 0, kTexW, kTexH}, {20, 20, 60, 45}, kFaded, true, {10, 10, 100, 70}},
        {"untinted at its own size", {0, 0, kTexW, kTexH}, {20, 15, kTexW, kTexH}, kPlain},
        {"untinted, stretched", {3, 2, 31, 23}, {7, 5, 97, 41}, kPlain},
        {"untinted, wider than the picture in a clip",
         {0, 0, kTexW, kTexH},
         {-30, 0, 180, 90},
         kPlain,
         true,
         {10, 20, 60, 30}},
    };
    std::mt19937 rng(7);
    TintedBlit blit;
    for (const Case& c : cases) {
        const Outcome o = Compare(c, rng, blit);
        EXPECT_EQ(o.differing, 0) << c.name;
        // Two renderers that both drew nothing would agree as well, so a match counts only if
        // something was drawn.
        EXPECT_GT(o.drawn, 0) << c.name;
    }
}

TEST(TintedBlitTest, DrawsThePixelsSdlDrawsForManyCopies) {
    std::mt19937 rng(11);
    TintedBlit blit;
    for (int i = 0; i < 200; ++i) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Case c;
        c.name = "copy " + std::to_string(i);
        // The corner stops two short of the edge and the size takes what is left: with x = 38 the
        // width is 1 or 2, so the source never leaves the 40 × 30 picture.
        c.from.x = pick(0, kTexW - 2);
        c.from.y = pick(0, kTexH - 2);
        c.from.w = pick(1, kTexW - c.from.x);
        c.from.h = pick(1, kTexH - c.from.y);
        // Half at their own size, half stretched; those stretched inside the picture stay unclipped, as
        // SDL cuts their source otherwise (the device leaves them to SDL).
        const bool own = i % 2 == 0;
        c.to.w = own ? c.from.w : pick(1, 2 * kW);
        c.to.h = own ? c.from.h : pick(1, 2 * kH);
        // Starting at most half its width to the left and at most at column 119, the copy keeps at
        // least one column on the picture; the rows work the same way.
        c.to.x = pick(-c.to.w / 2, kW - 1);
        c.to.y = pick(-c.to.h / 2, kH - 1);
        // Alpha starts at 1, so no copy is wholly clear.
        c.tint = {static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255)),
                  static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(1, 255))};
        // A quarter untinted, which SDL blends with another blitter.
        if (i % 4 == 1) c.tint = kPlain;
        const bool inside = c.to.x >= 0 && c.to.y >= 0 && c.to.x + c.to.w <= kW && c.to.y + c.to.h <= kH;
        if (own || !inside) {
            c.clip = i % 3 == 0;
            // Corner and size are each at most half the picture, so the clip ends at 60 + 60 = 120
            // or before and stays inside it.
            c.clipRect = {pick(0, kW / 2), pick(0, kH / 2), pick(1, kW / 2), pick(1, kH / 2)};
        }
        EXPECT_EQ(Compare(c, rng, blit).differing, 0) << c.name;
    }
}

}  // namespace
