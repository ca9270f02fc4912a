#include "game/water/WaterFlow.h"

#include <algorithm>
#include <cmath>

namespace brimful {

int64_t WaterFlow::CellOf(float v) const {
    const double c = std::floor(static_cast<double>(v) / cellSize_);
    return static_cast<int64_t>(std::clamp(c, -1.0e9, 1.0e9));
}

void WaterFlow::Build(const std::vector<Entry>& drops) {
    sorted_.clear();
    // Cells as wide as the farthest reach, so that every neighbour of a drop lies in the 3 × 3 cells
    // around its own.
    float widest = 0.0f;
    for (const Entry& e : drops)
        if (std::isfinite(e.center.x) && std::isfinite(e.center.y) && std::isfinite(e.radius))
            widest = std::max(widest, e.radius);
    cellSize_ = std::max(1e-3f, 2.0f * kReach * widest);
    for (const Entry& e : drops) {
        if (!std::isfinite(e.center.x) || !std::isfinite(e.center.y) || !std::isfinite(e.radius)) continue;
        sorted_.push_back({KeyOf(CellOf(e.center.x), CellOf(e.center.y)), e});
    }
    // Sorted by row, then column: the three cells of a row next to each other are one run.
    std::sort(sorted_.begin(), sorted_.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; });
}

float WaterFlow::Imbalance(engine::Vector2 center, float radius) const {
    if (sorted_.empty()) return 0.0f;
    const int64_t cx = CellOf(center.x), cy = CellOf(center.y);
    float sum = 0.0f;
    for (int64_t row = cy - 1; row <= cy + 1; ++row) {
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), KeyOf(cx - 1, row),
                                   [](const Cell& c, int64_t key) { return c.key < key; });
        const int64_t last = KeyOf(cx + 1, row);
        for (; it != sorted_.end() && it->key <= last; ++it) {
            const float dx = center.x - it->entry.center.x, dy = center.y - it->entry.center.y;
            const float d2 = dx * dx + dy * dy;
            const float reach = kReach * (radius + it->entry.radius);
            if (d2 >= reach * reach || d2 < 1e-12f) continue;
            const float d = std::sqrt(d2);
            sum += (1.0f - d / reach) * dx / d;
        }
    }
    return sum;
}

}  // namespace brimful
