#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "engine/math/Vector2.h"

// Polygon clipping on 64-bit integer coordinates (ClipperLib): game code uses ClipperLib::Clipper,
// ClipperLib::PolyTree, ClipperLib::Area and the rest directly through this header.

namespace engine {

// Conversions between float paths and Clipper's fixed-point integer paths.
class Clipper {
public:
    // The largest coordinate Clipper accepts.
    static constexpr ClipperLib::cInt MaxCoordinate = ClipperLib::hiRange;

    // Each point times scale (products in single precision), truncated toward zero. Points that are not
    // finite numbers are dropped and values beyond Clipper's range are clamped, each with an error line.
    static ClipperLib::Path ToPath(const std::vector<Vector2>& points, float scale);
    static ClipperLib::Paths ToPaths(const std::vector<std::vector<Vector2>>& paths, float scale);

    // Each integer converted to float, then divided by scale.
    static std::vector<Vector2> FromPath(const ClipperLib::Path& path, float scale);
    static std::vector<std::vector<Vector2>> FromPaths(const ClipperLib::Paths& paths, float scale);
};

}  // namespace engine
