#include "engine/render/Renderer.h"

#include "engine/render/SortingLayer.h"

namespace engine {

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    sortingLayerID = SortingLayer::NameToID(name);
}

Color Renderer::MaterialColor() const {
    return material ? material->color : Color::White();
}

}  // namespace engine
