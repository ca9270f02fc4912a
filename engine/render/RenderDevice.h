#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/TintedBlit.h"

namespace engine {

class Texture;

// Where the coordinates given to the device start: SDL's top-left corner with y down (the default), or
// the bottom-left corner with y up (screen positions, see Screen).
enum class PixelOrigin { TopLeft, BottomLeft };

// The one place that talks to SDL's renderer. It draws the game picture, a rectangle of picture-size
// pixels, and everything drawn in a frame goes into it (or into a render-target texture):
// - headless: SDL's software renderer on an in-memory surface, with no window and no display; the
//   surface is the picture;
// - in a window: the accelerated renderer (software when none is available) draws into a picture-size
//   target texture, and Present() copies it into the letterbox rectangle of the window.
// Both draw the same triangles into a picture of the same size, so their frames match within small
// rasterisation differences, and a screenshot is always the picture itself.
//
// Drawing calls use pixels of the current target (the picture unless SetTarget chose a texture).
class RenderDevice {
public:
    // A headless device with a picture of width × height pixels; nullptr (with an error line) when it
    // cannot be made. Needs no SDL video subsystem.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    // A device drawing into the window; its picture starts at the window's output size. nullptr (with an
    // error line) when no renderer can be made for it.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool IsHeadless() const { return window_ == nullptr; }
    // Whether SDL draws in software (always headless; in a window when no graphics driver serves).
    bool IsSoftware() const { return software_; }
    SDL_Renderer* NativeRenderer() const { return renderer_; }
    SDL_Window* Window() const { return window_; }

    // --- the picture and the output ---
    // The game picture's size in pixels. Changing it keeps nothing of the old picture.
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    bool SetPictureSize(int width, int height);
    // The output's size in pixels: the window's drawable size (larger than its size in points on
    // high-density displays), or the picture headless.
    void GetOutputSize(int& width, int& height) const;
    // Where Present puts the picture in the output (output pixels, top-left origin); the rest is
    // cleared to the border colour. Default: the whole output.
    void SetPresentBox(const Rect& box);
    const Rect& PresentBox() const { return presentBox_; }
    void SetBorderColor(Color color) { borderColor_ = color; }

    // Starts a frame: the picture becomes the target, no clip, cleared to the colour.
    void BeginFrame(Color clear = Color::Black());
    // Shows the picture: in a window, copies it into the present box and presents; headless, finishes
    // pending drawing.
    void Present();

    // --- targets ---
    // Draws into this render-target texture from now on; nullptr goes back to the picture. False (with
    // an error line) for a texture that is not a render target or cannot be made on the device.
    bool SetTarget(Texture* target);
    Texture* Target() const { return target_; }
    // Size of the current target in pixels.
    int TargetWidth() const;
    int TargetHeight() const;

    // --- drawing ---
    // Fills the whole current target (ignoring the clip) with the colour, alpha included.
    void Clear(Color color);
    // Limits drawing to the rectangle of target pixels (rounded outward to whole pixels); nullopt lifts it.
    void SetClipRect(const std::optional<Rect>& rect, PixelOrigin origin = PixelOrigin::TopLeft);
    const std::optional<Rect>& ClipRect() const { return clip_; }
    // A filled rectangle.
    void FillRect(const Rect& rect, Color color, PixelOrigin origin = PixelOrigin::TopLeft,
                  BlendMode blend = BlendMode::Alpha);
    // Triangles: three indices per triangle into the vertices (empty indices: the vertices taken three at
    // a time). A null texture draws plain vertex colours. Indices outside the vertices log an error and
    // draw nothing.
    void DrawGeometry(std::span<const RenderVertex> vertices, std::span<const int> indices,
                      const Texture* texture, PixelOrigin origin = PixelOrigin::TopLeft,
                      BlendMode blend = BlendMode::Alpha);
    // A part of a texture (source in texture pixels, top-left origin; nullopt: all of it) into a
    // rectangle of the target, tinted.
    void DrawTexture(const Texture& texture, const std::optional<Rect>& source, const Rect& destination,
                     Color tint = Color::White(), PixelOrigin origin = PixelOrigin::TopLeft,
                     BlendMode blend = BlendMode::Alpha);

    // --- reading back ---
    // The current target's pixels, bottom row first (as Texture stores them); empty on failure (with an
    // error line).
    std::vector<Color32> ReadPixels(int& width, int& height);
    // A copy of the picture as an ordinary texture.
    std::shared_ptr<Texture> CapturePicture();
    // A copy of a render target's pixels as an ordinary texture; nullptr when it is not one.
    std::shared_ptr<Texture> CaptureTarget(Texture* target);
    // Writes the picture (the last frame drawn) as a PNG; false (with an error line) when it cannot.
    bool SaveScreenshot(const std::string& path);

    // --- textures ---
    // The device copy of a texture, made or refreshed now (for code that calls SDL directly); nullptr
    // when it cannot be made.
    SDL_Texture* NativeTexture(const Texture& texture);
    // Whether every pixel of the texture, as the device draws it, has full alpha (its device copy made or
    // refreshed first). False for render targets and textures that cannot be made on the device.
    bool IsOpaque(const Texture& texture);
    // Forgets a texture's device copy (called by the texture when it dies).
    void Forget(Texture* texture);

    // Triangles drawn since the device was made (the debug overlay and benchmarks).
    uint64_t TrianglesDrawn() const { return trianglesDrawn_; }

private:
    RenderDevice() = default;
    bool MakePictureTarget();
    void ApplyClip();
    // The clip in whole target pixels as SDL is given it (the whole target when there is none).
    SDL_Rect ClipPixels() const;
    void ApplyBlend(BlendMode blend);
    // The software renderer's fast path for the triangles of one call (see DrawGeometry): axis-aligned
    // rectangles of one colour become blits and fills, invisible ones are skipped, and the rest are
    // drawn as triangles in their order.
    void DrawSoftware(const Texture* texture, SDL_Texture* native, BlendMode blend, int vertexCount,
                      std::span<const int> indices);
    // Draws one rectangle of the triangles (target pixels, top-left origin) as a blit or a fill; false
    // when it is not one the blit can draw exactly, so that it is drawn as triangles.
    bool DrawRectangle(const Texture* texture, SDL_Texture* native, BlendMode blend, const int* tri);
    void FlushTriangles(SDL_Texture* native);
    // Whether the six triangle corners (target pixels, top-left origin) are a whole picture laid out as
    // pictures are: lower-left, upper-left, upper-right, then lower-left, upper-right, lower-right, one
    // colour, texture coordinates from corner to corner.
    bool WholePictureFromLowerLeft(const int* tri) const;
    // Draws a blended copy (tinted or not) of the source rectangle at the destination (target
    // pixels) straight into the headless picture, with the pixels SDL would give it; false when it is
    // not one it can draw so (SDL draws it then).
    bool BlitTinted(const Texture& texture, SDL_Texture* native, SDL_Color tint, const SDL_Rect& source,
                    const SDL_Rect& destination);
    // A copy of the texture with the tint multiplied into its pixels, for tints it is drawn with frame
    // after frame; nullptr while the tint is new (drawn tinted by the renderer meanwhile). Only the
    // source rectangle is sure to be in the copy.
    SDL_Texture* TintedCopy(const Texture& texture, SDL_Color tint, const SDL_Rect& source);
    // Draws the source rectangle of a large texture (a glyph atlas) at its own size at the pixel from
    // copies of its tiles with the tint in their pixels: a whole copy of a million pixels costs a frame
    // several ms to make. False while the tint is new (to be drawn tinted by the renderer meanwhile).
    bool DrawTintedTiles(const Texture& texture, SDL_Color tint, const SDL_Rect& source, int x, int y);
    void ReleaseTinted(const Texture* texture);
    // Destroys the device copy of every uploaded texture; each is made again when next drawn.
    void ReleaseUploaded();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;         // headless picture
    SDL_Texture* pictureTexture_ = nullptr;  // window picture
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    Rect presentBox_;
    bool presentBoxSet_ = false;
    Color borderColor_ = Color::Black();
    Texture* target_ = nullptr;
    std::optional<Rect> clip_;
    std::unordered_set<Texture*> uploaded_;
    std::vector<SDL_Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
    // Tinted copies of textures (see TintedCopy), by texture and tint.
    struct Tinted {
        SDL_Texture* native = nullptr;
        uint64_t version = 0;      // of the pixels in the copy
        uint64_t seenVersion = 0;  // of the texture when last asked for
        uint64_t lastFrame = 0;
        uint64_t settledFrom = 0;  // the first frame of the run of frames that drew it unchanged
        // Tiles of the copy (rows of tiles from the top) made for its version: a glyph atlas is copied
        // only where its tinted glyphs are.
        std::vector<bool> tilesMade;
        // For a large texture: a copy of each tile on its own (rows of tiles from the top), made as
        // drawn from.
        std::vector<SDL_Texture*> tiles;
    };
    // The entry of a texture and tint, made or refreshed for the texture's pixels; nullptr while the
    // tint is new.
    Tinted* SettledTint(const Texture& texture, SDL_Color tint);
    // Destroys the entry's copies (the entry is dropped after).
    static void DestroyTinted(const Tinted& entry);
    struct TintKey {
        const Texture* texture;
        uint32_t tint;
        bool operator==(const TintKey&) const = default;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& k) const {
            return std::hash<const void*>()(k.texture) ^
                   (static_cast<size_t>(k.tint) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<TintKey, Tinted, TintKeyHash> tinted_;
    TintedBlit tintedBlit_;
    uint64_t frame_ = 0;
    uint64_t trianglesDrawn_ = 0;
    bool software_ = false;
};

}  // namespace engine
