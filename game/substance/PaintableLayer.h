#pragma once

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

    // Applies a brush: each of its runs in order, column k at Position.x + k.
    void Paint(const PaintingParameters& pp) {
        if (!pp.Shape || chunks.empty()) return;
        const std::vector<Range>& runs = pp.Shape->Ranges;
        for (size_t k = 0; k < runs.size(); ++k)
            PaintColumn(pp.Position.x + static_cast<int32_t>(k), pp.Position.y + runs[k].Min, runs[k], pp);
    }

protected:
    std::vector<engine::Handle<T>> chunks;

private:
    // Offers the run, starting at layer pixel (x, y), to the chunk holding that pixel and to the chunks
    // above it while the run reaches them; each chunk clips it to its own pixels.
    void PaintColumn(int32_t x, int32_t y, Range run, const PaintingParameters& pp) {
        int32_t length = run.Length();
        // A run that starts below the grid would map, by the division toward zero, to the top row of the
        // chunk column on the left: it is cut at row 0 first.
        if (y < 0) {
            length += y;
            y = 0;
            if (length < 0) return;
        }
        const int32_t cx = x / chunkSizeX, cy = y / chunkSizeY;
        const int32_t id = cy + cx * ChunkCountY;
        if (id < 0) return;
        const int32_t localX = x - cx * chunkSizeX, base = cy * chunkSizeY;
        for (int32_t c = 0;; ++c) {
            if (id + c >= static_cast<int32_t>(chunks.size()) || cy + c >= ChunkCountY ||
                chunkSizeY * (c - 1) > length)
                return;
            if (T* chunk = chunks[static_cast<size_t>(id + c)].Get())
                chunk->Paint({localX, y - base - c * chunkSizeY, 1, length + 1}, pp);
        }
    }
};

}  // namespace brimful
