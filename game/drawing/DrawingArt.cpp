/*
 * Loads the tool pictures as square sprites with one shared size and pivot, and looks up the draw
 * layer for lines, adding it when absent. Each picture sits in a function-local static, so the
 * first call loads it and later calls share that pointer.
 */
#include "game/drawing/DrawingArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/util/Art.h"

namespace brimful {
namespace {

constexpr int kPixels = 128;
// The tip of every tool picture lies at the lower left corner of its square.
constexpr engine::Vector2 kTipPivot{0.08f, 0.08f};

// A pivot of 0.08 on a 0.9 unit square puts the tip 0.072 units in from the left and bottom edges.
std::shared_ptr<engine::Sprite> ToolSprite(std::string_view name) {
    return Art::LoadSquareSprite(name, kPixels, kTipPivot, DrawingArt::PencilSize);
}

}  // namespace

int DrawingArt::LineSortingLayer() {
    std::vector<std::string> names = engine::SortingLayer::Names();
    if (std::find(names.begin(), names.end(), SortingLayerName) == names.end()) {
        // Appending to the full list keeps the existing layers in their order and puts this one
        // last.
        names.emplace_back(SortingLayerName);
        engine::SortingLayer::Define(names);
    }
    return engine::SortingLayer::NameToID(SortingLayerName);
}

std::shared_ptr<engine::Sprite> DrawingArt::PencilSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = ToolSprite(PencilPicture);
    return sprite;
}

std::shared_ptr<engine::Sprite> DrawingArt::JellySprite() {
    static const std::shared_ptr<engine::Sprite> sprite = ToolSprite(JellyPicture);
    return sprite;
}

std::shared_ptr<engine::Sprite> DrawingArt::HintPencilSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = ToolSprite(HintPencilPicture);
    return sprite;
}

}  // namespace brimful
