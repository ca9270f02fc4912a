#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "game/substance/DestructionMode.h"
#include "game/substance/PaintingMode.h"
#include "game/substance/Shape.h"
#include "game/substance/Vector2Int.h"

namespace brimful {

// One paint request: a brush, where its bottom-left corner lands in the layer's pixels, a colour, and what
// happens to the pixels and to the solid runs.
struct PaintingParameters {
    // The brush (not owned; it must outlive the request).
    const brimful::Shape* Shape = nullptr;
    // Layer pixel of the brush's column 0, row 0.
    Vector2Int Position;
    engine::Color Color;
    brimful::PaintingMode PaintingMode = brimful::PaintingMode::NONE;
    brimful::DestructionMode DestructionMode = brimful::DestructionMode::NONE;
    // Child-chunk indices concerned; nothing reads them (no chunk has child chunks).
    std::vector<int32_t> AffectedChildChunks;

    PaintingParameters() = default;
    // Without a child-chunk list the request names child chunk 0 alone.
    PaintingParameters(const brimful::Shape& shape, Vector2Int position, engine::Color color,
                       brimful::PaintingMode paintingMode, brimful::DestructionMode destructionMode,
                       std::optional<std::vector<int32_t>> affectedChildChunks = std::nullopt)
        : Shape(&shape),
          Position(position),
          Color(color),
          PaintingMode(paintingMode),
          DestructionMode(destructionMode),
          AffectedChildChunks(affectedChildChunks ? std::move(*affectedChildChunks)
                                                  : std::vector<int32_t>{0}) {}
};

}  // namespace brimful
