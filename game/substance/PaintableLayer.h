#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "game/substance/ILayer.h"
#include "game/substance/ITextureSource.h"
#include "game/substance/PaintableChunk.h"
#include "game/substance/PaintingParameters.h"
#include "game/substance/SingleTextureSource.h"

namespace brimful {

// A picture shown as a grid of chunks of class T (a PaintableChunk or a subclass), each a sprite with a
// texture of its own, so that a brush touches and re-uploads only the chunks under it. Layer pixel (x, y)
// is pixel (x, y) of the picture, from its bottom-left corner; one pixel is 1/200 of a world unit.
// Chunk (cx, cy) has index cy + cx × ChunkCountY; picture pixels beyond the last whole chunk at the right
// and top belong to no chunk. The layer is inert until Initialize, SpawnChunks and InitChunks have run.
template <class T>
class PaintableLayer : public engine::Component, public ILayer<T> {
public:
    // Number of chunk columns and rows (settings of the layer).
    int32_t ChunkCountX = 1;
    int32_t ChunkCountY = 1;
    // Chunk size in pixels: the picture's size divided by the counts.
    int32_t chunkSizeX = 0;
    int32_t chunkSizeY = 0;
    // Cloned once per chunk; a copy without a T gets one, and one without a texture source a
    // SingleTextureSource.
    engine::Prefab chunkTemplate;
    // The source picture.
    std::shared_ptr<engine::Texture> OriginalTexture;
    // Drawing layer of every chunk's renderer.
    int32_t SortingLayerID = 0;

    int32_t GetChunkCountX() const override { return ChunkCountX; }
    void SetChunkCountX(int32_t count) override { ChunkCountX = count; }
    int32_t GetChunkCountY() const override { return ChunkCountY; }
    void SetChunkCountY(int32_t count) override { ChunkCountY = count; }
    const std::vector<engine::Handle<T>>& Chunks() const override { return chunks; }

    // Computes the chunk size from the picture and the counts (0 × 0 without a picture or with counts
    // below 1).
    virtual void Initialize() {
        const bool counts = ChunkCountX > 0 && ChunkCountY > 0;
        chunkSizeX = OriginalTexture && counts ? OriginalTexture->Width() / ChunkCountX : 0;
        chunkSizeY = OriginalTexture && counts ? OriginalTexture->Height() / ChunkCountY : 0;
    }

    // Builds the chunk grid as children of the layer. Without a picture, or when the counts leave chunks
    // without pixels, it warns and builds none.
    void SpawnChunks() override {
        chunks.clear();
        Initialize();
        if (chunkSizeX <= 0 || chunkSizeY <= 0) {
            engine::Log::Warning(
                "Paintable layer " + gameObject()->Name() +
                (OriginalTexture ? ": the chunk counts leave its chunks without pixels" : ": no picture") +
                "; it gets no chunks");
            return;
        }
        chunks.reserve(static_cast<size_t>(ChunkCountX) * static_cast<size_t>(ChunkCountY));
        for (int32_t cx = 0; cx < ChunkCountX; ++cx) {
            for (int32_t cy = 0; cy < ChunkCountY; ++cy) {
                const int32_t index = cy + cx * ChunkCountY;
                engine::GameObject* go = chunkTemplate ? engine::Instantiate(chunkTemplate, transform())
                                                       : engine::GameObject::Create("", transform());
                go->SetName("Chunk" + std::to_string(index));
                T* chunk = go->template GetComponent<T>();
                if (!chunk) chunk = go->template AddComponent<T>();
                if (!go->template GetComponent<ITextureSource>())
                    go->template AddComponent<SingleTextureSource>();
                // Placed in the layer's own space, so that a turned or scaled layer carries its chunks.
                go->transform()->SetLocalPosition({static_cast<float>(cx * chunkSizeX) / 200.0f,
                                                   static_cast<float>(cy * chunkSizeY) / 200.0f, 0.0f});
                chunk->originalTexture = OriginalTexture;
                chunk->size = {chunkSizeX, chunkSizeY};
                chunk->minIndex = {cx * chunkSizeX, cy * chunkSizeY};
                chunk->maxIndex = chunk->minIndex + chunk->size - Vector2Int{1, 1};
                chunks.emplace_back(chunk);
            }
        }
    }

    // Gives every chunk the layer's drawing layer and initialises it from the picture (no paint taken).
    virtual void InitChunks() {
        for (auto& c : chunks)
            if (T* chunk = c.Get()) {
                chunk->SortingLayerID = SortingLayerID;
                chunk->Init();
            }
    }
    // The same from the picture's raw RGBA32 pixels (bottom row first, the picture's width per row).
    virtual void InitChunks(std::span<const engine::Color32> raw) {
        for (auto& c : chunks)
            if (T* chunk = c.Get()) {
                chunk->SortingLayerID = SortingLayerID;
                chunk->Init(raw);
            }
    }

    // Index of the chunk holding the layer pixel (integer division toward zero).
    int32_t GetChunkIDByPosition(Vector2Int p) const {
        return p.y / chunkSizeY + ChunkCountY * (p.x / chunkSizeX);
    }
    // The chunk holding the layer pixel, nullptr outside the grid.
    T* GetChunkByPosition(Vector2Int p) const {
        if (chunkSizeX <= 0 || chunkSizeY <= 0 || p.x < 0 || p.y < 0 || p.x / chunkSizeX >= ChunkCountX ||
            p.y / chunkSizeY >= ChunkCountY)
            return nullptr;
        const int32_t id = GetChunkIDByPosition(p);
        return id < static_cast<int32_t>(chunks.size()) ? chunks[static_cast<size_t>(id)].Get() : nullptr;
    }

    // Applies a brush: run k covers the Length() + 1 rows from Position.y + Min in column Position.x + k
    // (cut at row 0). Each chunk under the brush takes its columns of it in one call.
    void Paint(const PaintingParameters& pp) {
        if (!pp.Shape || chunks.empty() || chunkSizeX <= 0 || chunkSizeY <= 0) return;
        const std::vector<Range>& runs = pp.Shape->Ranges;
        const int32_t n = static_cast<int32_t>(runs.size());
        // The layer rows of each brush column, kept between calls so that a paint allocates nothing.
        rows_.resize(runs.size());
        for (size_t k = 0; k < runs.size(); ++k) {
            const int32_t bottom = pp.Position.y + runs[k].Min;
            rows_[k] = {std::max(bottom, 0), bottom + runs[k].Length()};
        }
        const int32_t gridWidth = ChunkCountX * chunkSizeX;
        const int32_t kBegin = std::max(0, -pp.Position.x);
        const int32_t kEnd =
            static_cast<int32_t>(std::min<int64_t>(n, static_cast<int64_t>(gridWidth) - pp.Position.x));
        for (int32_t k = kBegin; k < kEnd;) {
            const int32_t cx = (pp.Position.x + k) / chunkSizeX;
            const int32_t next = std::min(kEnd, (cx + 1) * chunkSizeX - pp.Position.x);
            int32_t yFirst = 0, yLast = -1;
            for (int32_t i = k; i < next; ++i) {
                const Range r = rows_[static_cast<size_t>(i)];
                if (r.Min > r.Max) continue;
                if (yFirst > yLast) {
                    yFirst = r.Min;
                    yLast = r.Max;
                }
                yFirst = std::min(yFirst, r.Min);
                yLast = std::max(yLast, r.Max);
            }
            if (yFirst <= yLast) {
                const std::span<const Range> part(rows_.data() + k, static_cast<size_t>(next - k));
                const int32_t x0 = pp.Position.x + k - cx * chunkSizeX;
                for (int32_t cy = yFirst / chunkSizeY; cy <= yLast / chunkSizeY && cy < ChunkCountY; ++cy) {
                    const int32_t id = cy + cx * ChunkCountY;
                    if (id >= static_cast<int32_t>(chunks.size())) break;
                    if (T* chunk = chunks[static_cast<size_t>(id)].Get())
                        chunk->PaintColumns(x0, cy * chunkSizeY, part, pp);
                }
            }
            k = next;
        }
    }

protected:
    std::vector<engine::Handle<T>> chunks;

private:
    std::vector<Range> rows_;
};

}  // namespace brimful
