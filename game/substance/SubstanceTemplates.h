#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace brimful {

// The sand and ice block templates of the resources folder: one per kind and water colour, named
// "Items/Iceberg_<Colour>" and "Items/Sandblock_<Colour>" for every colour of Colors (e.g.
// "Items/Iceberg_Blue"). Each holds water of its colour: its substanceID names the pool of drops of that
// colour ("ice_water_blue", "sand_water_red", ...), which the main flow's spawner must offer. A block is
// DefaultSize() world units at scale 1 (scale it through the item's transform); its grid of water cells
// is made when the template is built.
class SubstanceTemplates {
public:
    // The two kinds of block.
    enum class Kind { Ice, Sand };

    // The colours of the colour table that blocks come in.
    static constexpr std::array<std::string_view, 6> Colors = {"Blue",   "Red",   "Yellow",
                                                               "Purple", "Green", "Orange"};
    // Pixels of the block pictures per world unit, and their size in pixels (10 × 6 cells of 32 px).
    static constexpr float PixelsPerUnit = 200.0f;
    static constexpr int PictureWidth = 320;
    static constexpr int PictureHeight = 192;
    static engine::Vector2 DefaultSize() {
        return {PictureWidth / PixelsPerUnit, PictureHeight / PixelsPerUnit};
    }
    // Pixel-layer chunks are squares of this many pixels (10 × 6 of them per picture).
    static constexpr int ChunkSize = 32;
    // Radius in pixels of the erase brush: 0.32 world units, the tools' own radius.
    static constexpr int BrushRadius = 64;
    // Water objects each released cell spawns unless the level says otherwise.
    static constexpr int DefaultSubstancePerCollider = 3;
    // Draw order of the blocks among the props.
    static constexpr int SortingOrder = 4;

    // "Iceberg_Blue", "Sandblock_Red", ...
    static std::string TemplateName(Kind kind, std::string_view color);
    // "Items/" + TemplateName.
    static std::string TemplatePath(Kind kind, std::string_view color);
    // "ice_water_blue", "sand_water_red", ...
    static std::string PoolId(Kind kind, std::string_view color);
    // The picture's name in the art folder: "ice_blue", "sand_red", ...
    static std::string ArtName(Kind kind, std::string_view color);

    // Registers (or replaces) every block template.
    static void Register();
    // Builds a block of the kind onto a template copy's root, with the picture art (which may be missing:
    // the block then has no cells and no outline) and the water pool poolId.
    static void Build(engine::GameObject& root, Kind kind, const std::string& art, const std::string& poolId);
};

}  // namespace brimful
