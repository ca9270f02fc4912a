/*
 * Evaluates a smooth curve through the way points. GetPath asks PointAt for evenly spaced
 * parameters; PointAt turns each one into a span and a place within it, and CatmullRom blends the
 * four points around that span.
 */
#include "game/guide/GuideGesture.h"

#include <algorithm>
#include <cmath>

namespace brimful {

using engine::Vector3;

namespace {

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

Vector3 GuideGesture::PointAt(float u) const {
    if (path.empty()) return {};
    if (path.size() == 1) return path.front();
    const size_t spans = path.size() - 1;
    const float s = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(spans);
    // At u = 1 with four way points s is 3, but the last span has index 2. Capping i there makes t
    // 1, which lands on the last way point and keeps path[i + 1] in range.
    const size_t i = std::min(static_cast<size_t>(std::floor(s)), spans - 1);
    const float t = s - static_cast<float>(i);
    // The ends repeat their way point, so the curve starts and ends on them.
    const Vector3& p0 = path[i == 0 ? 0 : i - 1];
    const Vector3& p1 = path[i];
    const Vector3& p2 = path[i + 1];
    const Vector3& p3 = path[std::min(i + 2, spans)];
    return CatmullRom(p0, p1, p2, p3, t);
}

std::vector<Vector3> GuideGesture::GetPath(int detail) const {
    std::vector<Vector3> points;
    if (detail < 0) return points;
    points.reserve(static_cast<size_t>(detail) + 1);
    for (int i = 0; i <= detail; ++i) {
        Vector3 p = PointAt(detail == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(detail));
        // The curve is flattened after evaluation, so way points may carry a z without it reaching
        // the samples.
        p.z = 0.0f;
        points.push_back(p);
    }
    return points;
}

}  // namespace brimful
