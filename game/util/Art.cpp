/*
 * Turns a picture's name into a file path, then a texture, then a sprite with the world size the
 * caller asked for. When the texture cache gives nothing, a plain texture stands in, and the
 * sprite's density is worked out from whichever texture is in hand.
 */
#include "game/util/Art.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/platform/AppPaths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace brimful {

std::string Art::Path(std::string_view name) {
    std::filesystem::path path = std::filesystem::path(engine::AppPaths::StreamingAssets()) / Folder;
    path /= std::string(name) + ".svg";
    return path.string();
}

std::shared_ptr<engine::Texture> Art::LoadTexture(std::string_view name, int w, int h) {
    return engine::TextureCache::Get(Path(name), w, h);
}

std::shared_ptr<engine::Sprite> Art::LoadSprite(std::string_view name, float widthUnits, float heightUnits) {
    // At least one pixel each way: 0.004 units is 0.4 pixels, which rounds to 0, and a height of 0
    // would be a zero divisor below.
    const int w = std::max(1, static_cast<int>(std::lround(widthUnits * PixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::lround(heightUnits * PixelsPerUnit)));
    std::shared_ptr<engine::Texture> t = LoadTexture(name, w, h);
    if (!t) t = engine::Texture::Create(w, h, {255, 255, 255, 255});
    // A texture of another height still fills the asked height: 2 units make h 200, and a texture
    // 400 pixels high gets density 200.
    return engine::Sprite::Create(t, {0.5f, 0.5f},
                                  PixelsPerUnit * static_cast<float>(t->Height()) / static_cast<float>(h));
}

std::shared_ptr<engine::Sprite> Art::LoadSquareSprite(std::string_view name, int pixels,
                                                      engine::Vector2 pivot, float widthUnits) {
    std::shared_ptr<engine::Texture> t = LoadTexture(name, pixels, pixels);
    if (!t) t = engine::Texture::Create(pixels, pixels, {255, 255, 255, 0});
    // 256 pixels over 2 units give 128 pixels per unit.
    return engine::Sprite::Create(t, pivot, static_cast<float>(t->Width()) / widthUnits);
}

}  // namespace brimful
