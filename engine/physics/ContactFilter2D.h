#pragma once

#include <cstdint>

#include "engine/core/LayerMask.h"

namespace engine {

// What a query or an overlap test accepts. A default filter takes every layer and leaves trigger
// colliders out; NoFilter() takes triggers too.
struct ContactFilter2D {
    bool useTriggers = false;
    bool useLayerMask = false;
    uint32_t layerMask = LayerMask::kAll;

    // Every collider, triggers included.
    static ContactFilter2D NoFilter() {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
    // Only the layers of mask; triggers as asked.
    static ContactFilter2D Layers(uint32_t mask, bool triggers) {
        ContactFilter2D f;
        f.useTriggers = triggers;
        f.SetLayerMask(mask);
        return f;
    }
    // Restricts the filter to the layers of mask.
    ContactFilter2D& SetLayerMask(uint32_t mask) {
        layerMask = mask;
        useLayerMask = true;
        return *this;
    }
    // Whether a collider on this layer, trigger or not, passes.
    bool Accepts(int layer, bool isTrigger) const {
        if (isTrigger && !useTriggers) return false;
        return !useLayerMask || (layerMask & LayerMask::Bit(layer)) != 0;
    }
};

}  // namespace engine
