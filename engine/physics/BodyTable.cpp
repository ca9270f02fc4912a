/*
 * Finds a body's number by hashing its address and stepping from slot to slot, so Reset must come
 * before Add and be told the most bodies that will be added.
 */
#include "engine/physics/BodyTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace engine {

size_t BodyTable::Hash(const b2Body* body) {
    // Bodies lie apart by the allocator's block size: the multiply spreads them over the slots.
    const auto z = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(body)) * 0x9e3779b97f4a7c15ull;
    // The mask keeps only low bits, so the high ones are folded into them.
    return static_cast<size_t>(z ^ (z >> 29));
}

void BodyTable::Reset(size_t bodies) {
    // A power of two lets the mask wrap indices, and the empty slots left over end the probe
    // loops: 100 bodies get 256 slots.
    slots_.assign(std::bit_ceil(std::max<size_t>(16, 2 * bodies + 1)), Slot{});
    mask_ = slots_.size() - 1;
}

void BodyTable::Add(const b2Body* body, int value) {
    size_t at = Hash(body) & mask_;
    while (slots_[at].body)
        at = (at + 1) & mask_;
    slots_[at] = {body, value};
}

int BodyTable::Find(const b2Body* body) const {
    if (slots_.empty()) return -1;
    for (size_t at = Hash(body) & mask_;; at = (at + 1) & mask_) {
        const Slot& s = slots_[at];
        if (!s.body) return -1;
        if (s.body == body) return s.value;
    }
}

}  // namespace engine
