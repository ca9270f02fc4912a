#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Texture;
}

namespace brimful {

// The picture of the water: a low-resolution field over a world rectangle into which every drop adds a
// soft round splat (its weight in one channel, its colour times the weight in three more), thresholded
// into an RGBA picture. Overlapping drops merge into one surface with a clean edge, their colours blend
// where they meet, and a full glass shows no circles. Only the part of the field that drops touched is
// cleared and thresholded (in tiles of 16 × 16 cells), so a frame costs in proportion to the water, not
// to the view.
class WaterPicture {
public:
    // Weight at which the field counts as water (a lone drop's splat reaches it at about its radius).
    float threshold = 0.4f;
    // Width of the soft edge, in weight above the threshold.
    float edge = 0.3f;
    // Splat radius ÷ drop radius: how far a drop reaches out to merge with its neighbours.
    float splatScale = 1.8f;
    // Opacity of the water.
    float opacity = 0.92f;

    // Sets the field size in pixels (at least 1 × 1); a new size clears everything.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Starts a frame of the world rectangle: the area drawn last frame is cleared.
    void Begin(const engine::Rect& world);
    // Adds a drop (drawn into the field at Build). With a clip rectangle (world units) the splat stays
    // inside it.
    void Add(engine::Vector2 position, float radius, engine::Color color, const engine::Rect* clip = nullptr);
    // Splats the drops added, in bands of rows so that the field is walked in order, thresholds the
    // touched tiles into the texture and marks it for upload.
    void Build();
    // The picture (RGBA32, bottom row first, over the world rectangle of Begin).
    const std::shared_ptr<engine::Texture>& Texture() const { return texture_; }
    // Splats added since Begin.
    int SplatCount() const { return splats_; }

private:
    static constexpr int kTile = 16;
    struct Splat {
        float cx, cy, ix, iy;
        int x0, y0, x1, y1;
        engine::Color color;
    };
    void Draw(const Splat& s);
    void ClearTile(int tile);
    void ThresholdTile(int tile);

    int width_ = 0;
    int height_ = 0;
    // The field, one plane per channel (weight, then colour times weight), so that splats add whole rows.
    std::vector<float> w_, r_, g_, b_;
    std::shared_ptr<engine::Texture> texture_;
    engine::Rect world_;
    float pxPerUnitX_ = 1.0f, pxPerUnitY_ = 1.0f;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<uint8_t> touched_;  // tiles of the field written this frame
    std::vector<uint8_t> shown_;    // tiles of the texture written at the last Build
    std::vector<float> dx2_;        // scratch: squared column distances of one splat
    std::vector<float> k_;          // scratch: one row of a splat's weights
    std::vector<Splat> splatList_, sorted_;
    std::vector<int> bandCount_;
    int splats_ = 0;
};

}  // namespace brimful
