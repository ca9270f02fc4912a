#include "game/water/WaterFlow.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    keyed_.clear();
    cellX_.resize(drops.size());
    cellY_.resize(drops.size());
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
        const size_t at = static_cast<size_t>(&e - drops.data());
        keyed_.push_back({KeyOf(cx, cy), static_cast<uint32_t>(at)});
        cellX_[at] = cx;
        cellY_[at] = cy;
        block_.Include(cx, cy);
    }
    // Sorted by row, then column: the three cells of a row next to each other are one run. Only the keys
    // are compared, so drops of one cell keep the order the sort leaves them in, whatever else is moved.
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    const size_t n = keyed_.size();
    xs_.resize(n);
    ys_.resize(n);
    radii_.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const Entry& e = drops[keyed_[k].index];
        xs_[k] = e.center.x;
        ys_[k] = e.center.y;
        radii_[k] = e.radius;
    }
    // Each cell's run, found by a look-up instead of a search through the whole list.
    dense_.clear();
    spans_.clear();
    if (block_.FitsIn(static_cast<int64_t>(std::max<size_t>(4096, 16 * n))))
        dense_.assign(static_cast<size_t>(block_.Count()), Run{});
    if (dense_.empty()) {
        const size_t want = std::bit_ceil(std::max<size_t>(16, n * 2));
        spans_.assign(want, Span{});
        spanMask_ = want - 1;
    }
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && keyed_[j].key == keyed_[i].key)
            ++j;
        if (!dense_.empty()) {
            const uint32_t at = keyed_[i].index;
            dense_[static_cast<size_t>(block_.IndexOf(cellX_[at], cellY_[at]))] = {static_cast<uint32_t>(i),
                                                                                   static_cast<uint32_t>(j)};
        } else {
            size_t at = Hash(keyed_[i].key) & spanMask_;
            while (spans_[at].begin != spans_[at].end)
                at = (at + 1) & spanMask_;
            spans_[at] = {keyed_[i].key, static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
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

float WaterFlow::AddRun(float sum, engine::Vector2 center, float radius, uint32_t begin, uint32_t end) const {
    uint32_t i = begin;
#if defined(__SSE2__)
    // Four neighbours' terms at once, each worked out exactly as the one-by-one loop below does it (the
    // same operations, each rounded alike), then added to the sum one by one in order. A neighbour left
    // out adds +0, which leaves the sum as it is (the sum is never -0).
    const __m128 px = _mm_set1_ps(center.x), py = _mm_set1_ps(center.y), own = _mm_set1_ps(radius);
    const __m128 reachScale = _mm_set1_ps(kReach), one = _mm_set1_ps(1.0f), least = _mm_set1_ps(1e-12f);
    for (; i + 4 <= end; i += 4) {
        const __m128 dx = _mm_sub_ps(px, _mm_loadu_ps(&xs_[i]));
        const __m128 dy = _mm_sub_ps(py, _mm_loadu_ps(&ys_[i]));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 reach = _mm_mul_ps(reachScale, _mm_add_ps(own, _mm_loadu_ps(&radii_[i])));
        const __m128 out = _mm_or_ps(_mm_cmpge_ps(d2, _mm_mul_ps(reach, reach)), _mm_cmplt_ps(d2, least));
        const __m128 dist = _mm_sqrt_ps(d2);
        const __m128 term = _mm_div_ps(_mm_mul_ps(_mm_sub_ps(one, _mm_div_ps(dist, reach)), dx), dist);
        alignas(16) float terms[4];
        _mm_store_ps(terms, _mm_andnot_ps(out, term));
        sum += terms[0];
        sum += terms[1];
        sum += terms[2];
        sum += terms[3];
    }
#endif
    for (; i < end; ++i) {
        const float dx = center.x - xs_[i], dy = center.y - ys_[i];
        const float d2 = dx * dx + dy * dy;
        const float reach = kReach * (radius + radii_[i]);
        if (d2 >= reach * reach || d2 < 1e-12f) continue;
        const float d = std::sqrt(d2);
        sum += (1.0f - d / reach) * dx / d;
    }
    return sum;
}

float WaterFlow::Imbalance(engine::Vector2 center, float radius) const {
    if (keyed_.empty()) return 0.0f;
    const int64_t cx = CellOf(center.x), cy = CellOf(center.y);
    float sum = 0.0f;
    // Row by row and cell by cell in the sorted order, so that the sum is taken in the same order
    // whatever finds the cells. The three cells of a row have keys one apart, so those of them that hold
    // drops lie next to each other in sorted order: one run a row.
    for (int64_t row = cy - 1; row <= cy + 1; ++row) {
        uint32_t begin = 0, end = 0;
        for (int64_t col = cx - 1; col <= cx + 1; ++col) {
            uint32_t b = 0, e = 0;
            if (!dense_.empty()) {
                const int64_t at = block_.IndexOf(col, row);
                if (at < 0) continue;
                const Run& run = dense_[static_cast<size_t>(at)];
                b = run.begin;
                e = run.end;
            } else {
                const Span* span = FindSpan(KeyOf(col, row));
                if (!span) continue;
                b = span->begin;
                e = span->end;
            }
            if (b == e) continue;
            if (begin == end) begin = b;
            end = e;
        }
        if (begin != end) sum = AddRun(sum, center, radius, begin, end);
    }
    return sum;
}

}  // namespace brimful
