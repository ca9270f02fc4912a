/*
 * Keeps one record for each unordered pair of colliders and finds it through an open-addressed
 * hash table. The table maps a key made from both creation indices to an index into pairs_, so
 * growing it moves keys but leaves pair indices valid. Freed records are reused through freeList_.
 * Live pairs are also counted on both colliders, so a collider must outlive its pairs or have them
 * freed first.
 */
#include "engine/physics/ContactPairs.h"

#include "engine/physics/Collider2D.h"

namespace engine {
namespace {
// Slots are picked by the low bits alone, which in a key come from the later collider; mixing lets
// the earlier one count as well.
uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}
}  // namespace

uint64_t ContactPairs::Key(const Collider2D* a, const Collider2D* b) {
    uint64_t sa = a->CreationIndex(), sb = b->CreationIndex();
    // Sorting makes the order of the arguments irrelevant: 7 with 3 gives the same key as 3 with
    // 7.
    if (sa > sb) std::swap(sa, sb);
    // Creation indices start at 1, so no key is 0 (the empty mark).
    return (sa << 32) ^ (sb & 0xffffffffULL) ^ (sb >> 32 << 48);
}

// Returns the key's slot, or the empty slot where it would go, so callers compare the key there.
// The table must not be empty and needs a free slot to end the loop.
int ContactPairs::Slot(uint64_t key) const {
    size_t mask = keys_.size() - 1;
    size_t i = Mix(key) & mask;
    while (keys_[i] != 0 && keys_[i] != key)
        i = (i + 1) & mask;
    return static_cast<int>(i);
}

void ContactPairs::Grow() {
    std::vector<uint64_t> oldKeys = std::move(keys_);
    std::vector<int> oldValues = std::move(values_);
    size_t size = oldKeys.empty() ? 256 : oldKeys.size() * 2;
    keys_.assign(size, 0);
    values_.assign(size, -1);
    for (size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == 0) continue;
        // The mask has changed, so each key needs a new probe.
        int s = Slot(oldKeys[i]);
        keys_[static_cast<size_t>(s)] = oldKeys[i];
        values_[static_cast<size_t>(s)] = oldValues[i];
    }
}

int ContactPairs::Find(const Collider2D* a, const Collider2D* b) const {
    if (keys_.empty()) return -1;
    uint64_t key = Key(a, b);
    int s = Slot(key);
    return keys_[static_cast<size_t>(s)] == key ? values_[static_cast<size_t>(s)] : -1;
}

int ContactPairs::FindOrAdd(Collider2D* a, Collider2D* b) {
    // Growing comes before Slot because it would make a found slot wrong. At 256 slots the 129th
    // pair triggers it, as 129 * 2 exceeds 256.
    if ((static_cast<size_t>(live_) + 1) * 2 > keys_.size()) Grow();
    uint64_t key = Key(a, b);
    int s = Slot(key);
    if (keys_[static_cast<size_t>(s)] == key) return values_[static_cast<size_t>(s)];
    int index;
    if (!freeList_.empty()) {
        index = freeList_.back();
        freeList_.pop_back();
    } else {
        index = static_cast<int>(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& p = pairs_[static_cast<size_t>(index)];
    // The generation survives the reset; Free raises it, so a reused index can be told from its
    // earlier use.
    uint32_t generation = p.generation;
    p = Pair{};
    p.generation = generation;
    p.live = true;
    if (a->CreationIndex() > b->CreationIndex()) std::swap(a, b);
    p.a = a;
    p.b = b;
    ++a->pairCount_;
    ++b->pairCount_;
    keys_[static_cast<size_t>(s)] = key;
    values_[static_cast<size_t>(s)] = index;
    ++live_;
    return index;
}

void ContactPairs::Free(int index) {
    Pair& p = pairs_[static_cast<size_t>(index)];
    if (!p.live) return;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    size_t mask = keys_.size() - 1;
    // The slot is looked up from p.a and p.b, so this must come before they are cleared.
    size_t i = static_cast<size_t>(Slot(Key(p.a, p.b)));
    keys_[i] = 0;
    values_[i] = -1;
    size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        if (keys_[j] == 0) break;
        size_t home = Mix(keys_[j]) & mask;
        // Move j back into the hole when its home slot does not lie cyclically in (i, j].
        bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        // With the hole at 2 and an entry at 3, home slot 2 moves the entry back, since a probe
        // from 2 would now stop at the hole. Home slot 3 leaves it in place.
        if (!between) {
            keys_[i] = keys_[j];
            values_[i] = values_[j];
            keys_[j] = 0;
            values_[j] = -1;
            i = j;
        }
    }
    p.live = false;
    --p.a->pairCount_;
    --p.b->pairCount_;
    p.a = p.b = nullptr;
    ++p.generation;
    freeList_.push_back(index);
    --live_;
}

void ContactPairs::FreeAllOf(const Collider2D* collider) {
    if (collider->pairCount_ == 0) return;
    // Free never resizes pairs_, so freeing during this walk is fine.
    for (size_t i = 0; i < pairs_.size(); ++i)
        if (pairs_[i].live && (pairs_[i].a == collider || pairs_[i].b == collider)) Free(static_cast<int>(i));
}

int ContactPairs::TouchingCount() const {
    int n = 0;
    for (const Pair& p : pairs_)
        n += p.live && p.touching > 0 ? 1 : 0;
    return n;
}

// Only live records still point to colliders whose counts need lowering. Indices and generations
// start afresh, so none may be kept across this call.
void ContactPairs::Clear() {
    for (Pair& p : pairs_)
        if (p.live) {
            --p.a->pairCount_;
            --p.b->pairCount_;
        }
    pairs_.clear();
    freeList_.clear();
    keys_.clear();
    values_.clear();
    live_ = 0;
}

}  // namespace engine
