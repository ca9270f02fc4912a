/*
 * Converts float points to ClipperLib's integer points and back, multiplying by the scale on the
 * way in and dividing by it on the way out. The plural forms work path by path and keep the number
 * and order of paths, even when one ends up empty. A round trip needs the same scale both ways.
 */
#include "engine/geometry/Clipper.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Truncates one product toward zero; clamps what Clipper would reject (it throws on out-of-range input).
ClipperLib::cInt ToFixed(float value, bool& clamped) {
    // The limit is rounded to a float and may land above MaxCoordinate, so a value equal to it is
    // clamped as well.
    constexpr auto limit = static_cast<float>(Clipper::MaxCoordinate);
    if (value >= limit || value <= -limit) {
        clamped = true;
        return value > 0 ? Clipper::MaxCoordinate : -Clipper::MaxCoordinate;
    }
    // With scale 100, 1.239 becomes 123 and comes back as 1.23.
    return static_cast<ClipperLib::cInt>(value);
}

}  // namespace

ClipperLib::Path Clipper::ToPath(const std::vector<Vector2>& points, float scale) {
    ClipperLib::Path path;
    path.reserve(points.size());
    int dropped = 0;
    bool clamped = false;
    for (const Vector2& p : points) {
        const float x = p.x * scale;
        const float y = p.y * scale;
        // Tested after scaling, so a finite point whose product overflows is dropped too. NaN must
        // not reach ToFixed: it would pass both range comparisons there.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            ++dropped;
            continue;
        }
        path.emplace_back(ToFixed(x, clamped), ToFixed(y, clamped));
    }
    if (dropped > 0) {
        Log::Error("Clipper: dropped " + std::to_string(dropped) + " point(s) that are not finite numbers");
    }
    if (clamped) Log::Error("Clipper: clamped point(s) beyond the coordinate range");
    return path;
}

ClipperLib::Paths Clipper::ToPaths(const std::vector<std::vector<Vector2>>& paths, float scale) {
    ClipperLib::Paths result;
    result.reserve(paths.size());
    for (const auto& p : paths)
        result.push_back(ToPath(p, scale));
    return result;
}

std::vector<Vector2> Clipper::FromPath(const ClipperLib::Path& path, float scale) {
    std::vector<Vector2> points;
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) {
        points.emplace_back(static_cast<float>(p.X) / scale, static_cast<float>(p.Y) / scale);
    }
    return points;
}

std::vector<std::vector<Vector2>> Clipper::FromPaths(const ClipperLib::Paths& paths, float scale) {
    std::vector<std::vector<Vector2>> result;
    result.reserve(paths.size());
    for (const auto& p : paths)
        result.push_back(FromPath(p, scale));
    return result;
}

}  // namespace engine
