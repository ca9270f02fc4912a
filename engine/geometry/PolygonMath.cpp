#include "engine/geometry/PolygonMath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Whether b lies within tolerance of the line through a and c. Distinct a and c are assumed; when they
// coincide b is judged by its distance to them, so a spike that comes straight back is removed.
bool Collinear(Vector2 a, Vector2 b, Vector2 c, float tolerance) {
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double acx = c.x - a.x, acy = c.y - a.y;
    const double len = std::sqrt(acx * acx + acy * acy);
    if (len == 0.0) return std::sqrt(abx * abx + aby * aby) <= tolerance;
    return std::abs(acx * aby - acy * abx) / len <= tolerance;
}

}  // namespace

float PolygonMath::SignedArea(const std::vector<Vector2>& path) {
    if (path.size() < 3) return 0.0f;
    double sum = 0.0;
    for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        sum += static_cast<double>(path[j].x) * path[i].y - static_cast<double>(path[i].x) * path[j].y;
    }
    return static_cast<float>(sum * 0.5);
}

bool PolygonMath::SetOrientation(std::vector<Vector2>& path, bool counterClockwise) {
    const float area = SignedArea(path);
    if (area == 0.0f || (area > 0.0f) == counterClockwise) return false;
    std::reverse(path.begin(), path.end());
    return true;
}

bool PolygonMath::Contains(const std::vector<Vector2>& path, Vector2 point) {
    bool inside = false;
    for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        const Vector2 a = path[i], b = path[j];
        // Half-open rule on y: a vertex exactly at the point's height counts for one edge only.
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x = a.x + (static_cast<double>(point.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (point.x < x) inside = !inside;
        }
    }
    return inside;
}

Rect PolygonMath::Bounds(const std::vector<Vector2>& path) {
    if (path.empty()) return {};
    Vector2 lo = path.front(), hi = path.front();
    for (const Vector2& p : path) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::vector<Vector2> PolygonMath::Simplify(const std::vector<Vector2>& path, float minDistance,
                                           float collinearDistance, bool closed) {
    std::vector<Vector2> spaced;
    spaced.reserve(path.size());
    for (const Vector2& p : path) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (spaced.empty() || Vector2::Distance(spaced.back(), p) >= minDistance) spaced.push_back(p);
    }
    if (closed) {
        while (spaced.size() > 1 && Vector2::Distance(spaced.back(), spaced.front()) < minDistance) {
            spaced.pop_back();
        }
    } else if (spaced.size() > 1 && !path.empty() && !(spaced.back() == path.back()) &&
               std::isfinite(path.back().x) && std::isfinite(path.back().y)) {
        // An open path keeps its true end point: it replaces the last kept point that was too close.
        spaced.back() = path.back();
    }

    // Drop middle points on (nearly) straight runs, in one sweep.
    std::vector<Vector2> out;
    out.reserve(spaced.size());
    for (const Vector2& p : spaced) {
        while (out.size() >= 2 && Collinear(out[out.size() - 2], out.back(), p, collinearDistance)) {
            out.pop_back();
        }
        out.push_back(p);
    }
    if (closed) {
        // The sweep never looked across the join between the last point and the first.
        bool changed = true;
        while (changed && out.size() >= 3) {
            changed = false;
            if (Collinear(out[out.size() - 2], out.back(), out.front(), collinearDistance)) {
                out.pop_back();
                changed = true;
            } else if (out.size() >= 3 && Collinear(out.back(), out.front(), out[1], collinearDistance)) {
                out.erase(out.begin());
                changed = true;
            }
        }
    }
    return out;
}

}  // namespace engine
