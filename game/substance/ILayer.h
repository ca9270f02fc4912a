/*
 * Lets a caller size a chunk grid, build it and reach its chunks; PaintableLayer reads both counts
 * inside SpawnChunks, so they must be set before that call.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace brimful {

// A grid of chunks of class T.
template <class T>
class ILayer {
public:
    virtual ~ILayer() = default;
    virtual int32_t GetChunkCountX() const = 0;
    virtual void SetChunkCountX(int32_t count) = 0;
    virtual int32_t GetChunkCountY() const = 0;
    virtual void SetChunkCountY(int32_t count) = 0;
    virtual const std::vector<engine::Handle<T>>& Chunks() const = 0;
    virtual void SpawnChunks() = 0;
};

}  // namespace brimful
