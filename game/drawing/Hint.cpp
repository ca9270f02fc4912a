#include "game/drawing/Hint.h"

#include <algorithm>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace brimful {

void Hint::SetData(std::span<const engine::Vector2> points) {
    std::vector<engine::Vector3> path;
    path.reserve(points.size());
    // The box starts as a point at the local origin, so it always holds the origin.
    engine::Vector2 lo{0, 0}, hi{0, 0};
    for (engine::Vector2 p : points) {
        path.push_back({p.x, p.y, 0.0f});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (lineRenderer) lineRenderer->SetPositions(path);
    if (boxCollider) {
        boxCollider->SetOffset((lo + hi) * 0.5f);
        boxCollider->SetSize({std::max(MinBoxSize, hi.x - lo.x + 2.0f * BoxMargin),
                              std::max(MinBoxSize, hi.y - lo.y + 2.0f * BoxMargin)});
    }
}

}  // namespace brimful
