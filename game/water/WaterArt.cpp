/*
 * Draws two white sprites in memory, each once on first call and shared from then on, and finds
 * the id of the water's draw layer, adding its name to the engine's list when absent.
 */
#include "game/water/WaterArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace brimful {

int WaterArt::WaterSortingLayer() {
    std::vector<std::string> names = engine::SortingLayer::Names();
    if (std::find(names.begin(), names.end(), SortingLayerName) == names.end()) {
        names.emplace_back(SortingLayerName);
        engine::SortingLayer::Define(names);
    }
    return engine::SortingLayer::NameToID(SortingLayerName);
}

std::shared_ptr<engine::Sprite> WaterArt::DropSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        constexpr int n = 32;
        auto t = engine::Texture::Create(n, n);
        const float c = (n - 1) * 0.5f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // d is 0 at the centre and 1 at half the picture's width. Alpha stays full up to d
                // = 5/6, then falls to 0 at d = 1: d = 0.9 gives about 0.6, stored as 153.
                float d = std::hypot(x - c, y - c) / (n * 0.5f);
                float a = std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
                t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f)});
            }
        t->Apply();
        // 32 pixels at 200 pixels per unit make the disc 0.16 units wide.
        return engine::Sprite::Create(t, {0.5f, 0.5f}, n / 0.16f);
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> WaterArt::WhiteSquare() {
    static const std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Create(engine::Texture::Create(16, 16, {255, 255, 255, 255}), {0.5f, 0.5f}, 16.0f);
    return sprite;
}

}  // namespace brimful
