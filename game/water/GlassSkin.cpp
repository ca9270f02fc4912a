#include "game/water/GlassSkin.h"

#include <cmath>
#include <filesystem>

#include "engine/platform/AppPaths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/water/GlassTemplate.h"

namespace brimful {

std::shared_ptr<engine::Sprite> GlassSkin::LoadArt(const std::string& name, float widthUnits,
                                                   float heightUnits) {
    const int w = std::max(1, static_cast<int>(std::lround(widthUnits * PixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::lround(heightUnits * PixelsPerUnit)));
    std::filesystem::path path = std::filesystem::path(engine::AppPaths::StreamingAssets()) / ArtFolder;
    path /= name + ".svg";
    std::shared_ptr<engine::Texture> t = engine::TextureCache::Get(path.string(), w, h);
    // The error line is written by the cache; a plain picture keeps the glass drawable.
    if (!t) t = engine::Texture::Create(w, h, {255, 255, 255, 255});
    return engine::Sprite::Create(t, {0.5f, 0.5f},
                                  PixelsPerUnit * static_cast<float>(t->Height()) / static_cast<float>(h));
}

const GlassSkin& GlassSkin::Default() {
    static const GlassSkin skin = [] {
        GlassSkin s;
        const engine::Vector2 body = GlassTemplate::OuterSize();
        const engine::Vector2 face = GlassTemplate::FaceSize();
        s.glass = LoadArt("glass_outline", body.x, body.y);
        s.faceSadEyesOpened = LoadArt("Water_emote_boy-01", face.x, face.y);
        s.faceSadEyesClosed = LoadArt("Water_emote_boy-02", face.x, face.y);
        s.faceExcited = LoadArt("Water_emote_boy-03", face.x, face.y);
        s.faceHappy = LoadArt("Water_emote_boy-04", face.x, face.y);
        return s;
    }();
    return skin;
}

}  // namespace brimful
