/*
 * Makes the sample's sprites and textures on first use and keeps them in function statics, so
 * later calls share the same object. Drawings go through the texture cache at a fixed size, with a
 * plain shape painted when that gives nothing. The other pictures are computed pixel by pixel, and
 * Apply follows the last pixel written.
 */
#include "tools/sample/SampleArt.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace sample {

using engine::Color32;
using engine::Sprite;
using engine::Texture;

namespace {

constexpr int kArtPixels = 64;

// A filled disc (or square) of one colour with a darker rim, for when an SVG cannot be read.
std::shared_ptr<Texture> StandIn(bool round, Color32 fill, Color32 rim) {
    auto t = Texture::Create(kArtPixels, kArtPixels);
    // The centre falls between pixels, at 31.5 for 64. The fill reaches a distance of 27.5 and the
    // rim 31.5. A square covers the whole texture this way, while a disc leaves its corners
    // unpainted.
    float c = (kArtPixels - 1) / 2.0f;
    for (int y = 0; y < kArtPixels; ++y) {
        for (int x = 0; x < kArtPixels; ++x) {
            float d = round ? std::hypot(x - c, y - c) : std::max(std::abs(x - c), std::abs(y - c));
            if (d <= c - 4)
                t->SetPixel(x, y, fill);
            else if (d <= c)
                t->SetPixel(x, y, rim);
        }
    }
    t->Apply();
    return t;
}

std::shared_ptr<Sprite> FromSvg(const std::string& name, bool round, Color32 fill, Color32 rim) {
    auto t = engine::TextureCache::Get(SampleArt::AssetPath(name), kArtPixels, kArtPixels);
    if (!t) t = StandIn(round, fill, rim);
    // Pixels per unit equal the width, so the sprite is one world unit wide whatever the texture's
    // size.
    return Sprite::Create(t, {0.5f, 0.5f}, static_cast<float>(t->Width()));
}

}  // namespace

std::string SampleArt::AssetPath(const std::string& name) {
    return std::string(BRIMFUL_SAMPLE_ASSETS_DIR) + "/" + name;
}

std::shared_ptr<Sprite> SampleArt::Crate() {
    static auto s = FromSvg("crate.svg", false, {242, 169, 59}, {138, 75, 18});
    return s;
}

std::shared_ptr<Sprite> SampleArt::Ball() {
    static auto s = FromSvg("ball.svg", true, {79, 179, 232}, {29, 95, 134});
    return s;
}

std::shared_ptr<Sprite> SampleArt::White() {
    static auto s = Sprite::Create(Texture::Create(1, 1, {255, 255, 255, 255}), {0.5f, 0.5f}, 1.0f);
    return s;
}

std::shared_ptr<Texture> SampleArt::Checker() {
    static std::shared_ptr<Texture> t = [] {
        auto c = Texture::Create(kArtPixels, kArtPixels);
        // Squares are 8 pixels wide: pixel (0, 0) sums to 0 and is pink, pixel (8, 0) sums to 1
        // and is cream.
        for (int y = 0; y < kArtPixels; ++y)
            for (int x = 0; x < kArtPixels; ++x)
                c->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Color32{250, 236, 200} : Color32{214, 92, 128});
        c->Apply();
        return c;
    }();
    return t;
}

std::shared_ptr<Texture> SampleArt::Dot() {
    static std::shared_ptr<Texture> t = [] {
        constexpr int n = 32;
        auto d = Texture::Create(n, n);
        float c = (n - 1) / 2.0f;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                float r = std::hypot(x - c, y - c) / c;
                float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                // Squaring the falloff softens the edge: halfway out, a is 0.5 and the alpha is 64
                // rather than 128.
                d->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(255 * a * a))});
            }
        }
        d->Apply();
        return d;
    }();
    return t;
}

}  // namespace sample
