#include "game/water/WaterFlow.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace brimful {

namespace {

size_t Hash(int64_t key) {
    auto z = static_cast<uint64_t>(key) * 0x9e3779b97f4a7c15ull;
    return static_cast<size_t>(z ^ (z >> 29));
}

}  // namespace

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
    block_ = CellBlock{};
    for (const Entry& e : drops) {
        if (!std::isfinite(e.center.x) || !std::isfinite(e.center.y) || !std::isfinite(e.radius)) continue;
        const int64_t cx = CellOf(e.center.x), cy = CellOf(e.center.y);
        sorted_.push_back({KeyOf(cx, cy), cx, cy, e});
        block_.Include(cx, cy);
    }
    // Sorted by row, then column: the three cells of a row next to each other are one run.
    std::sort(sorted_.begin(), sorted_.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; });
    // Each cell's run, found by a look-up instead of a search through the whole list.
    dense_.clear();
    spans_.clear();
    if (block_.FitsIn(static_cast<int64_t>(std::max<size_t>(4096, 16 * sorted_.size()))))
        dense_.assign(static_cast<size_t>(block_.Count()), Run{});
    if (dense_.empty()) {
        const size_t want = std::bit_ceil(std::max<size_t>(16, sorted_.size() * 2));
        spans_.assign(want, Span{});
        spanMask_ = want - 1;
    }
    for (size_t i = 0; i < sorted_.size();) {
        size_t j = i + 1;
        while (j < sorted_.size() && sorted_[j].key == sorted_[i].key)
            ++j;
        if (!dense_.empty()) {
            const Cell& c = sorted_[i];
            dense_[static_cast<size_t>(block_.IndexOf(c.cx, c.cy))] = {static_cast<uint32_t>(i),
                                                                       static_cast<uint32_t>(j)};
        } else {
            size_t at = Hash(sorted_[i].key) & spanMask_;
            while (spans_[at].begin != spans_[at].end)
                at = (at + 1) & spanMask_;
            spans_[at] = {sorted_[i].key, static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
        }
        i = j;
    }
}

const WaterFlow::Span* WaterFlow::FindSpan(int64_t key) const {
    for (size_t at = Hash(key) & spanMask_;; at = (at + 1) & spanMask_) {
        const Span& s = spans_[at];
        if (s.begin == s.end) return nullptr;
        if (s.key == key) return &s;
    }
}

float WaterFlow::Imbalance(engine::Vector2 center, float radius) const {
    if (sorted_.empty()) return 0.0f;
    const int64_t cx = CellOf(center.x), cy = CellOf(center.y);
    float sum = 0.0f;
    // Row by row and cell by cell in the sorted order, so that the sum is taken in the same order
    // whatever finds the cells.
    for (int64_t row = cy - 1; row <= cy + 1; ++row)
        for (int64_t col = cx - 1; col <= cx + 1; ++col) {
            uint32_t begin = 0, end = 0;
            if (!dense_.empty()) {
                const int64_t at = block_.IndexOf(col, row);
                if (at < 0) continue;
                const Run& run = dense_[static_cast<size_t>(at)];
                begin = run.begin;
                end = run.end;
            } else {
                const Span* span = FindSpan(KeyOf(col, row));
                if (!span) continue;
                begin = span->begin;
                end = span->end;
            }
            for (uint32_t i = begin; i < end; ++i) {
                const Entry& e = sorted_[i].entry;
                const float dx = center.x - e.center.x, dy = center.y - e.center.y;
                const float d2 = dx * dx + dy * dy;
                const float reach = kReach * (radius + e.radius);
                if (d2 >= reach * reach || d2 < 1e-12f) continue;
                const float d = std::sqrt(d2);
                sum += (1.0f - d / reach) * dx / d;
            }
        }
    return sum;
}

}  // namespace brimful
