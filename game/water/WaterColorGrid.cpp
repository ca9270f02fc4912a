/*
 * Answers whether foreign drop colours may be near a point. Build fixes the cell size, then Add
 * puts each drop's colour bit into its cell, in the dense array where that covers the cell and in
 * a hash table otherwise; drops that do not fit a cell go to a list. OnlyColorsNear checks the 3 x
 * 3 cells around the point and then the list, and answers false in doubt. Without a build, Add
 * ignores its drop.
 */
#include "game/water/WaterColorGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace brimful {

namespace {

// Bit 63 stands for every colour index the mask cannot name (negative or 63 and above).
constexpr int kNamedColors = WaterColorGrid::kColors;

// Neighbouring cells have similar keys, and the table takes its slot from the low bits, so the
// bits are scrambled first to spread them.
uint64_t Mix(int64_t key) {
    auto z = static_cast<uint64_t>(key) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool Finite(engine::Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

uint64_t WaterColorGrid::ColorBit(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= kNamedColors) return 1ull << kNamedColors;
    return 1ull << colorIndex;
}

int64_t WaterColorGrid::CellOf(float v) const {
    // Floor keeps cells even across zero: with cells of 0.5, -0.1 falls in cell -1, not 0. The
    // clamp keeps the cast valid and lets a cell number, even one step further, fit the 32 bits it
    // gets in a key. Callers rule out NaN first.
    const double c = std::floor(static_cast<double>(v) / cellSize_);
    return static_cast<int64_t>(std::clamp(c, -2.0e9, 2.0e9));
}

const uint64_t* WaterColorGrid::DenseAt(int64_t cx, int64_t cy) const {
    if (dense_.empty()) return nullptr;
    const int64_t at = block_.IndexOf(cx, cy);
    return at < 0 ? nullptr : &dense_[static_cast<size_t>(at)];
}

uint64_t* WaterColorGrid::DenseAt(int64_t cx, int64_t cy) {
    return const_cast<uint64_t*>(static_cast<const WaterColorGrid*>(this)->DenseAt(cx, cy));
}

const WaterColorGrid::Cell* WaterColorGrid::Find(int64_t key) const {
    if (cells_.empty()) return nullptr;
    // Wrapping with the mask needs a power-of-two table size, which both Build and Insert keep to.
    for (size_t i = Mix(key) & mask_;; i = (i + 1) & mask_) {
        const Cell& c = cells_[i];
        if (!c.used) return nullptr;
        if (c.key == key) return &c;
    }
}

WaterColorGrid::Cell* WaterColorGrid::Find(int64_t key) {
    return const_cast<Cell*>(static_cast<const WaterColorGrid*>(this)->Find(key));
}

WaterColorGrid::Cell& WaterColorGrid::Insert(int64_t key) {
    if (Cell* c = Find(key)) return *c;
    // Kept at most half full, so probes stay short and always end at a free cell.
    if ((used_ + 1) * 2 > cells_.size()) {
        std::vector<Cell> old = std::move(cells_);
        // In a table of 64, the 33rd key gives 66 > 64 and doubles it to 128. Slots depend on the
        // mask, so the old keys are inserted anew.
        cells_.assign(std::max<size_t>(64, old.size() * 2), Cell{});
        mask_ = cells_.size() - 1;
        used_ = 0;
        for (const Cell& c : old)
            if (c.used) Insert(c.key).colors = c.colors;
    }
    size_t i = Mix(key) & mask_;
    while (cells_[i].used)
        i = (i + 1) & mask_;
    cells_[i] = {key, 0, true};
    ++used_;
    return cells_[i];
}

void WaterColorGrid::Clear() {
    // The table keeps its size, so later builds can reuse it.
    if (used_ > 0) std::fill(cells_.begin(), cells_.end(), Cell{});
    used_ = 0;
    wide_.clear();
    dense_.clear();
    block_ = CellBlock{};
    built_ = false;
}

void WaterColorGrid::Build(const std::vector<Entry>& drops, float queryRadius) {
    Clear();
    queryRadius_ = std::max(0.0f, queryRadius);
    float reach = 0.0f;
    for (const Entry& d : drops)
        if (std::isfinite(d.radius)) reach = std::max(reach, d.radius);
    // A neighbour is found when its centre is within the query radius plus its own radius: with cells
    // that wide, all of them lie in the 3 x 3 cells around the asking drop.
    cellSize_ = std::max(queryRadius_ + reach, 1e-3f);
    // The cells the drops lie in, with a margin of one for the questions around them.
    for (const Entry& d : drops)
        if (Finite(d.center) && d.radius + queryRadius_ <= cellSize_)
            block_.Include(CellOf(d.center.x), CellOf(d.center.y));
    block_.Widen(1);
    // For 100 drops the limit is 4096 cells, for 1000 it is 16000.
    if (block_.FitsIn(static_cast<int64_t>(std::max<size_t>(4096, 16 * drops.size()))))
        dense_.assign(static_cast<size_t>(block_.Count()), 0);
    // Without a dense array, 100 drops ask for 201 and get 256 cells, enough to add them all
    // without growing.
    const size_t want = std::max<size_t>(64, std::bit_ceil((dense_.empty() ? drops.size() : 0) * 2 + 1));
    if (cells_.size() < want) {
        cells_.assign(want, Cell{});
        mask_ = want - 1;
    }
    // Must come before the loop, as Add does nothing until this is set.
    built_ = true;
    for (const Entry& d : drops)
        Add(d);
}

void WaterColorGrid::Add(const Entry& drop) {
    if (!built_) return;
    // The cell size is fixed by the build, so a larger drop added later goes to the list. The
    // negated comparison sends a NaN radius there too.
    if (!Finite(drop.center) || !(drop.radius + queryRadius_ <= cellSize_)) {
        wide_.push_back(drop);
        return;
    }
    const int64_t cx = CellOf(drop.center.x), cy = CellOf(drop.center.y);
    if (uint64_t* cell = DenseAt(cx, cy)) {
        *cell |= ColorBit(drop.colorIndex);
        return;
    }
    // The key holds cx in its upper half and the low 32 bits of cy in its lower; OnlyColorsNear
    // must pack it the same way.
    Insert((cx << 32) ^ (cy & 0xffffffffll)).colors |= ColorBit(drop.colorIndex);
}

bool WaterColorGrid::OnlyColorNear(engine::Vector2 center, int colorIndex) const {
    // Unnamed colours share one bit, so it cannot prove that two of them are equal.
    if (colorIndex < 0 || colorIndex >= kNamedColors) return false;
    return OnlyColorsNear(center, ColorBit(colorIndex));
}

bool WaterColorGrid::OnlyColorsNear(engine::Vector2 center, uint64_t colors) const {
    if (!built_ || !Finite(center)) return false;
    // Colours beyond the named ones are told apart from none.
    colors &= ~ColorBit(kNamedColors);
    const int64_t cx = CellOf(center.x), cy = CellOf(center.y);
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
            if (const uint64_t* cell = DenseAt(cx + dx, cy + dy)) {
                // Any bit outside the set is enough, even if that drop is really out of reach.
                if (*cell & ~colors) return false;
                continue;
            }
            if (used_ == 0) continue;
            const int64_t k = ((cx + dx) << 32) ^ ((cy + dy) & 0xffffffffll);
            if (const Cell* c = Find(k); c && (c->colors & ~colors)) return false;
        }
    for (const Entry& d : wide_) {
        if (ColorBit(d.colorIndex) & colors) continue;
        // A drop at an unknown place counts as near.
        if (!Finite(d.center)) return false;
        const float dx = d.center.x - center.x, dy = d.center.y - center.y;
        const float r = queryRadius_ + d.radius;
        // With query radius 0.2 and drop radius 0.5, a drop 0.6 away is near, as 0.36 < 0.49.
        // Written negated so that a NaN radius also counts as near.
        if (!(dx * dx + dy * dy >= r * r)) return false;
    }
    return true;
}

}  // namespace brimful
