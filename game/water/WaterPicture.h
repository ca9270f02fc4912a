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
// cleared and thresholded, so a frame costs in proportion to the water, not to the view.
class WaterPicture {
public:
    // Weight at which the field counts as water (a lone drop's splat reaches it at about its radius).
    float threshold = 0.55f;
    // Width of the soft edge, in weight above the threshold.
    float edge = 0.25f;
    // Splat radius ÷ drop radius: how far a drop reaches out to merge with its neighbours.
    float splatScale = 2.2f;
    // Opacity of the water.
    float opacity = 0.92f;

    // Sets the field size in pixels (at least 1 × 1); a new size clears everything.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Starts a frame of the world rectangle: the area drawn last frame is cleared.
    void Begin(const engine::Rect& world);
    // Adds a drop. With a clip rectangle (world units) the splat stays inside it.
    void Add(engine::Vector2 position, float radius, engine::Color color, const engine::Rect* clip = nullptr);
    // Thresholds the touched area into the texture and marks it for upload.
    void Build();
    // The picture (RGBA32, bottom row first, over the world rectangle of Begin).
    const std::shared_ptr<engine::Texture>& Texture() const { return texture_; }
    // Splats added since Begin.
    int SplatCount() const { return splats_; }

private:
    struct Cell {
        float w, r, g, b;
    };
    struct Box {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
        bool Empty() const { return x1 < x0 || y1 < y0; }
        void Add(int ax0, int ay0, int ax1, int ay1);
    };

    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> field_;
    std::shared_ptr<engine::Texture> texture_;
    engine::Rect world_;
    float pxPerUnitX_ = 1.0f, pxPerUnitY_ = 1.0f;
    Box touched_;  // field cells written this frame
    Box shown_;    // texture pixels written at the last Build
    int splats_ = 0;
};

}  // namespace brimful
