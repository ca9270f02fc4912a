#pragma once

#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Color.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Camera;
class Renderer;
class RenderDevice;
class SpriteMask;

// Draws the loaded scenes in the render phase of every frame: the picture is cleared, then each enabled
// camera (lowest depth first) draws the renderers of the objects it sees, by sorting layer, order in
// layer, farther z first and scene order, into its target texture or the picture. The user interface
// draws over the picture afterwards (its system runs later in the phase). When a system of the engine
// that is a PictureCover says it will hide the whole picture this frame, the cameras that draw into the
// picture are left out (those drawing into target textures still draw). Without a device nothing is
// drawn; everything else about the frame is the same.
class RenderSystem : public EngineSystem {
public:
    RenderSystem() = default;
    explicit RenderSystem(RenderDevice* device) : device_(device) {}

    int Order() const override { return 50; }
    void Render() override;
    void FrameEnd() override;

    void SetDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* Device() const { return device_; }
    // Colour of the picture where no camera draws.
    Color clearColor = Color::Black();

    // Draws a whole frame now (Render calls it).
    void DrawFrame();
    // Draws one camera into its target with the given renderers (already sorted).
    void DrawCamera(Camera& camera, const std::vector<Renderer*>& sorted);

    // The enabled renderers of active objects in the loaded scenes, in drawing order.
    static std::vector<Renderer*> CollectSorted();
    // The world → target map of a camera drawing into a target of the given size.
    static RenderContext MakeContext(const Camera& camera, int targetWidth, int targetHeight);

    // Writes the picture as it stands now as a PNG; false (with an error line) without a device or on
    // failure.
    bool SaveScreenshot(const std::string& path);
    // Writes this frame's finished picture (user interface included) when the frame ends.
    void RequestScreenshot(std::string path) { pendingShots_.push_back(std::move(path)); }
    // Whether the last requested screenshots were all written.
    bool LastScreenshotsOk() const { return shotsOk_; }

    // Renderers drawn in the last frame (all cameras).
    int DrawnLastFrame() const { return drawnLastFrame_; }
    // Whether the last frame's picture was hidden by a cover, so that its cameras were left out.
    bool PictureHiddenLastFrame() const { return pictureHiddenLastFrame_; }

private:
    void DrawRenderer(Renderer& r, RenderContext& ctx, const std::vector<SpriteMask*>& masks);

    RenderDevice* device_ = nullptr;
    RenderContext context_;
    std::vector<std::string> pendingShots_;
    bool shotsOk_ = true;
    int drawnLastFrame_ = 0;
    bool pictureHiddenLastFrame_ = false;
};

}  // namespace engine
