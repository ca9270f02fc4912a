#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/PolygonMath.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/items/SpriteOutline.h"

using brimful::SpriteOutline;
using engine::PolygonMath;
using engine::Vector2;

namespace {

// A 40-pixel disc in a 64-pixel clear square, 100 pixels per unit, pivot off centre.
std::shared_ptr<engine::Sprite> Disc() {
    auto t = engine::Texture::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f) < 20.0f) t->SetPixel(x, y, {200, 80, 60, 255});
    return engine::Sprite::Create(t, {0.25f, 0.5f}, 100.0f);
}

// The collider of a round picture covers the disc and not the clear corners of its square, so that a
// ball's holder is not blocked by a wall that only touches its picture's empty corner.
TEST(SpriteOutlineTest, ARoundPictureGetsARoundOutlineAroundItsPivot) {
    auto sprite = Disc();
    const auto hull = SpriteOutline::Hull(sprite.get());
    ASSERT_GE(hull.size(), 8u);
    EXPECT_TRUE(PolygonMath::IsCounterClockwise(hull));
    // The disc's centre is at (32, 32) pixels; the pivot at (16, 32).
    const Vector2 centre{0.16f, 0.0f};
    EXPECT_TRUE(PolygonMath::Contains(hull, centre));
    for (const Vector2& p : hull)
        EXPECT_NEAR((p - centre).Magnitude(), 0.20f, 0.015f);
    EXPECT_FALSE(PolygonMath::Contains(hull, centre + Vector2{0.18f, 0.18f}));
}

TEST(SpriteOutlineTest, AnEmptyPictureGivesItsRectangleAndNoSpriteNothing) {
    auto sprite = engine::Sprite::Create(engine::Texture::Create(50, 20), {0.5f, 0.5f}, 100.0f);
    const auto hull = SpriteOutline::Hull(sprite.get());
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_EQ(PolygonMath::Bounds(hull), (engine::Rect{-0.25f, -0.1f, 0.5f, 0.2f}));
    EXPECT_TRUE(SpriteOutline::Hull(nullptr).empty());
}

}  // namespace
