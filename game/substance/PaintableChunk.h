#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Color32.h"
#include "game/substance/ITexturedChunk.h"
#include "game/substance/PaintingParameters.h"
#include "game/substance/Range.h"
#include "game/substance/RectInt.h"
#include "game/substance/Vector2Int.h"

namespace engine {
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace brimful {

class ITextureSource;

// One piece of a paintable layer: a sprite with a texture of its own holding the layer's pixels
// minIndex ... maxIndex, so that a brush re-uploads only the chunks it touched, and of those only the
// rectangle it changed.
class PaintableChunk : public engine::Component, public ITexturedChunk {
public:
    BRIMFUL_COMPONENT(PaintableChunk)

    // Pixels per world unit of every chunk texture.
    static constexpr int32_t PixelsPerUnit = 200;

    // Size of the chunk texture; set only by Init(raw pixels), so that a chunk set up by Init() takes no
    // paint.
    int32_t width = 0;
    int32_t height = 0;
    // Live view of the chunk texture's pixels, bottom row first (x + y × width); null until Init(raw).
    engine::Color32* nativeArr = nullptr;
    // The renderer on the chunk object, found at initialisation.
    engine::Handle<engine::SpriteRenderer> ChunkRenderer;
    // Drawing layer given to the renderer at initialisation.
    int32_t SortingLayerID = 0;
    // The layer's source picture.
    std::shared_ptr<engine::Texture> originalTexture;
    // (chunkSizeX, chunkSizeY) of the layer.
    Vector2Int size;
    // Layer pixels of the chunk's bottom-left and top-right pixels.
    Vector2Int minIndex;
    Vector2Int maxIndex;
    // A paint touched the chunk since the last upload.
    bool painted = false;

    // Copies the chunk's window of originalTexture into a new texture (the chunk takes no paint).
    void Init() override;
    // Copies the chunk's window of the raw source pixels (row length: originalTexture's width) into a
    // new texture, shows it and makes the chunk paintable.
    virtual void Init(std::span<const engine::Color32> raw);
    // Applies the request to the rectangle r of the chunk's pixels; true when pixels were touched.
    virtual bool Paint(const RectInt& r, const PaintingParameters& pp);
    // Applies the request to several brush columns at once, as a layer hands them: entry k of rows holds
    // the rows of chunk column x0 + k, in rows counted from y0 below the chunk (entries with Min > Max
    // hold none). The same as painting each column's rectangle on its own, with the pixels written row
    // by row where the columns allow it; true when pixels were touched.
    virtual bool PaintColumns(int32_t x0, int32_t y0, std::span<const Range> rows,
                              const PaintingParameters& pp);
    // Uploads the rectangle around the painted pixels when painted.
    void Step() override;
    // Whether the chunk pixel lies in the paintable texture and is not fully transparent.
    bool IsOccupied(Vector2Int point) override;

    int32_t GetSortingLayerID() const override { return SortingLayerID; }
    void SetSortingLayerID(int32_t id) override { SortingLayerID = id; }
    // The texture source on the chunk's own object (it lives as long as the chunk).
    ITextureSource* TextureSource() const override { return textureSource_; }

    void Update() override { Step(); }

protected:
    // The chunk texture (also held by the texture source).
    const std::shared_ptr<engine::Texture>& ChunkTexture() const { return texture_; }

private:
    // Shared by both forms of Init: the source is read with rowLength pixels per row.
    void Setup(const engine::Color32* source, int32_t rowLength, int32_t sourceHeight, bool raw);

    ITextureSource* textureSource_ = nullptr;
    std::shared_ptr<engine::Texture> texture_;
    // The rectangle around the pixels painted since the last upload.
    RectInt dirty_;
};

}  // namespace brimful
