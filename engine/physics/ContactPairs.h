#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

// The touching pairs of colliders, counted over their simulation shapes, with what was last reported
// for each pair. Open addressing keyed by the two creation indices, so that following contacts as they
// begin and end allocates nothing once the tables have grown.
class ContactPairs {
public:
    struct Pair {
        Collider2D* a = nullptr;  // the one created first
        Collider2D* b = nullptr;
        int touching = 0;       // shape contacts touching now
        bool reported = false;  // enter delivered and no exit since
        bool trigger = false;   // kind decided when the enter was reported
        bool live = false;
        uint32_t mark = 0;         // delivery round it was queued in
        uint32_t generation = 0;   // bumped when the slot is freed
        Vector2 relativeVelocity;  // b's velocity minus a's when the touch began
        // Where the touch began, normals pointing from a towards b.
        static constexpr int kMaxPoints = 4;
        struct Point {
            Vector2 point;
            Vector2 normal;
            float separation = 0.0f;
        };
        std::array<Point, kMaxPoints> points{};
        int pointCount = 0;
    };

    // The pair of two colliders, made when missing. a and b in any order.
    int FindOrAdd(Collider2D* a, Collider2D* b);
    // The pair of two colliders, or −1.
    int Find(const Collider2D* a, const Collider2D* b) const;
    void Free(int index);
    Pair& operator[](int index) { return pairs_[static_cast<size_t>(index)]; }
    const Pair& operator[](int index) const { return pairs_[static_cast<size_t>(index)]; }
    int LiveCount() const { return live_; }
    // Pairs touching now.
    int TouchingCount() const;
    void Clear();
    // Frees every pair that holds the collider (a scan of the table, skipped when it holds none).
    void FreeAllOf(const Collider2D* collider);

private:
    static uint64_t Key(const Collider2D* a, const Collider2D* b);
    int Slot(uint64_t key) const;
    void Grow();

    std::vector<Pair> pairs_;
    std::vector<int> freeList_;
    std::vector<uint64_t> keys_;  // 0 = empty
    std::vector<int> values_;
    int live_ = 0;
};

}  // namespace engine
