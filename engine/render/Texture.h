#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color32.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class RenderDevice;

// How a texture is sampled when drawn larger or smaller than its pixels.
enum class FilterMode { Point, Bilinear };

// A picture the render device can draw from.
//
// An ordinary texture keeps its RGBA32 pixels in memory, row-major from the BOTTOM row (pixel (x, y) at
// index x + y × width, y up as in world space), so that game code can read and write them directly; after
// writing, Apply() marks them for upload and the device re-uploads them when the texture is next drawn.
// A render-target texture lives only on the device: cameras and the device draw into it, and it can be
// drawn from like any other texture; its pixels are read back through the device.
//
// Textures are shared (std::shared_ptr): sprites, materials and the cache hold them.
class Texture {
public:
    // A texture of the given size filled with one colour. Sizes below 1 become 1.
    static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {0, 0, 0, 0});
    // A render target of the given size (drawn into by the device or a camera).
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height);
    // Reads a PNG (or any raster SDL_image reads) or an SVG file. width/height > 0 ask for that size: an
    // SVG is rasterised at it (one of them 0: the other follows the picture's aspect); a raster picture
    // is kept at its own size. A missing or unreadable file logs "Texture could not be loaded: <path>
    // (<reason>)" and gives nullptr.
    static std::shared_ptr<Texture> Load(const std::string& path, int width = 0, int height = 0);
    // Whether the path names a vector picture (SVG), rasterised at the size asked.
    static bool IsVectorFile(const std::string& path);
    // Copies an SDL surface (any format) into a new texture; nullptr for a null surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);

    // A clear texture of the size (at least 1 × 1); the factories above are the usual way in.
    Texture(int width, int height, bool renderTarget);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsRenderTarget() const { return renderTarget_; }
    // Where the texture came from (the file path), for messages.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode mode);

    // --- pixels in memory (not for render targets) ---
    // Live view of the pixels, bottom row first; after writing call Apply().
    Color32* Pixels() { return pixels_.data(); }
    const Color32* Pixels() const { return pixels_.data(); }
    std::vector<Color32>& PixelData() { return pixels_; }
    // One pixel, (0, 0) at the bottom-left; outside the texture reads as clear and writes nothing.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Fills every pixel.
    void Fill(Color32 c);
    // Marks the pixels changed: the device uploads them before the texture is next drawn.
    void Apply() { ApplyRows(0, height_); }
    // Marks only the rows first .. first + count - 1 (counted from the bottom) changed: the device
    // uploads just the rows changed since its last upload (a glyph atlas taking one new glyph).
    void ApplyRows(int first, int count);
    // Marks a rectangle of pixels (x, y from the bottom-left) changed, for a texture painted in small
    // places many times (a streaming texture). When the device copy is current apart from the rectangle,
    // only the rectangle's pixels are copied to it now; otherwise its rows are marked as ApplyRows does.
    void ApplyRect(int x, int y, int width, int height);
    // Counts Apply calls (and other changes of the pixels).
    uint64_t Version() const { return version_; }

    // A surface copy of the pixels, top row first (SDL's order), in RGBA32; the caller frees it.
    SDL_Surface* ToSurface() const;
    // Writes the pixels as a PNG; false with an error line when it cannot.
    bool SavePng(const std::string& path) const;

private:
    friend class RenderDevice;

    int width_;
    int height_;
    bool renderTarget_;
    std::string name_;
    FilterMode filter_ = FilterMode::Bilinear;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
    // The rows changed since the last upload, [begin, end) from the bottom; empty when begin >= end.
    int changedBegin_ = 0;
    int changedEnd_ = 0;

    // The device copy, made and refreshed by the device that draws the texture.
    RenderDevice* device_ = nullptr;
    SDL_Texture* native_ = nullptr;
    uint64_t uploadedVersion_ = 0;
    bool filterDirty_ = true;
    // Every pixel of the uploaded copy has full alpha, so drawing it untinted needs no blending.
    bool opaque_ = false;
};

}  // namespace engine
