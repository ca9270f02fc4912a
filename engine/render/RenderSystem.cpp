/*
 * Turns the active renderers into one sorted list and plays it through the cameras in turn. A
 * frame runs from DrawFrame, which starts the picture and sorts at most once, to DrawCamera, which
 * picks the target and builds the world-to-target map, to DrawRenderer, which applies masks
 * through the device's clip. The map lives in context_, rewritten for the camera being drawn, so
 * drawing is not reentrant. Screenshot requests wait in a queue until FrameEnd.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureCover.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"

namespace engine {

// Sort keys are read once per renderer into entries, so comparisons need no layer lookup or
// transform access. The result holds plain pointers and is good only while those renderers live.
// Without a current engine it is empty.
std::vector<Renderer*> RenderSystem::CollectSorted() {
    struct Entry {
        Renderer* r;
        int layer;
        int order;
        float z;
    };
    std::vector<Entry> entries;
    Engine* e = Engine::TryCurrent();
    if (!e) return {};
    std::vector<Renderer*> found;
    e->ForEachObject([&](GameObject* go) {
        found.clear();
        go->GetComponents(found);
        for (Renderer* r : found)
            if (r->IsActiveAndEnabled())
                entries.push_back({r, SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder,
                                   r->transform()->Position().z});
    });
    // Stable: equal keys keep scene order, so a frame always draws the same way.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Layer outranks order and order outranks z: layer 0 with order 5 draws before layer 1
        // with order -3, and at equal layer and order z 10 draws before z 2.
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;
    });
    std::vector<Renderer*> out;
    out.reserve(entries.size());
    for (const Entry& en : entries)
        out.push_back(en.r);
    return out;
}

// Target x is scaleX * x + offsetX, and y likewise with a negative scale, because world y goes up
// and target y down. With a full camera rectangle, an 800 × 600 target and a world rectangle from
// (-8, -6) sized 16 × 12, scaleX is 50 and offsetX 400, scaleY is -50 and offsetY 300, so world y
// -6 lands on 600, the bottom edge. A world rectangle of zero size gives scale 0 instead of a
// division by zero.
RenderContext RenderSystem::MakeContext(const Camera& camera, int targetWidth, int targetHeight) {
    RenderContext ctx;
    const float W = static_cast<float>(targetWidth);
    const float H = static_cast<float>(targetHeight);
    const Rect wr = camera.WorldRect();
    const Rect& vr = camera.rect;
    ctx.scaleX = wr.width != 0.0f ? W * vr.width / wr.width : 0.0f;
    ctx.offsetX = W * vr.x - ctx.scaleX * wr.x;
    ctx.scaleY = wr.height != 0.0f ? -H * vr.height / wr.height : 0.0f;
    ctx.offsetY = H * (1.0f - vr.y) - ctx.scaleY * wr.y;
    ctx.camera = &camera;
    return ctx;
}

void RenderSystem::Render() {
    DrawFrame();
}

void RenderSystem::DrawFrame() {
    drawnLastFrame_ = 0;
    pictureHiddenLastFrame_ = false;
    if (!device_) return;
    device_->BeginFrame(clearColor);
    // Asked with the picture as the target and no clip, as the cover will be drawn.
    Engine* e = Engine::TryCurrent();
    PictureCover* cover = e ? e->GetSystem<PictureCover>() : nullptr;
    pictureHiddenLastFrame_ = cover && cover->HidesPicture(*device_);
    std::vector<Renderer*> sorted;
    bool collected = false;
    for (Camera* cam : Camera::allCameras()) {
        // A target texture may be shown by something above the cover: it is drawn in any case.
        if (pictureHiddenLastFrame_ && !cam->targetTexture) continue;
        // Sorting waits for the first camera that really draws, so a covered frame without target
        // textures skips it.
        if (!collected) {
            sorted = CollectSorted();
            collected = true;
        }
        DrawCamera(*cam, sorted);
    }
    // The last camera may have left its texture as the target; what draws later in the frame
    // expects the picture.
    device_->SetTarget(nullptr);
}

void RenderSystem::DrawCamera(Camera& camera, const std::vector<Renderer*>& sorted) {
    if (!device_) return;
    // The target is set first because TargetWidth and TargetHeight report the current one. On
    // failure the camera is skipped, or it would draw into the previous camera's target.
    if (!device_->SetTarget(camera.targetTexture.get())) return;
    const int tw = device_->TargetWidth(), th = device_->TargetHeight();
    RenderContext mapping = MakeContext(camera, tw, th);
    context_.device = device_;
    context_.camera = &camera;
    // Only the map is copied, so the scratch buffers in context_ stay in use from camera to
    // camera.
    context_.scaleX = mapping.scaleX;
    context_.offsetX = mapping.offsetX;
    context_.scaleY = mapping.scaleY;
    context_.offsetY = mapping.offsetY;

    // The camera's own rectangle of the target, top-left origin.
    const Rect& vr = camera.rect;
    const bool full = vr.x <= 0 && vr.y <= 0 && vr.width >= 1 && vr.height >= 1;
    // The camera rectangle counts y from the bottom, hence the flip: y 0.5 with height 0.5 on a
    // 600 pixel target gives top 0 and height 300.
    Rect area{vr.x * static_cast<float>(tw), (1.0f - vr.y - vr.height) * static_cast<float>(th),
              vr.width * static_cast<float>(tw), vr.height * static_cast<float>(th)};
    if (!full) device_->SetClipRect(area);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        // The screen is opaque whatever the background's alpha; a target texture keeps it (a clear
        // background lets what shows the texture see through).
        Color bg = camera.targetTexture ? camera.backgroundColor : camera.backgroundColor.WithAlpha(1.0f);
        // Clear ignores the clip and would wipe other cameras' parts of the target, so a partial
        // camera fills just its area.
        if (full)
            device_->Clear(bg);
        else
            device_->FillRect(area, bg, PixelOrigin::TopLeft, BlendMode::None);
    }

    std::vector<SpriteMask*> masks;
    if (Engine* e = Engine::TryCurrent()) {
        for (SpriteMask* m : e->FindObjectsOfType<SpriteMask>())
            if (m->IsActiveAndEnabled() && (camera.cullingMask & LayerMask::Bit(m->gameObject()->Layer())))
                masks.push_back(m);
    }
    for (Renderer* r : sorted) {
        // Culling is tested here and not while sorting, so that one list serves cameras with
        // different masks.
        if (!(camera.cullingMask & LayerMask::Bit(r->gameObject()->Layer()))) continue;
        DrawRenderer(*r, context_, masks);
    }
    device_->SetClipRect(std::nullopt);
}

// A renderer visible inside masks is drawn once per mask, clipped to the mask's bounding box, and
// not at all without masks. It counts as drawn either way, and again for another camera that sees
// it.
void RenderSystem::DrawRenderer(Renderer& r, RenderContext& ctx, const std::vector<SpriteMask*>& masks) {
    ++drawnLastFrame_;
    if (r.maskInteraction != SpriteMaskInteraction::VisibleInsideMask) {
        r.Draw(ctx);
        return;
    }
    const std::optional<Rect> outer = device_->ClipRect();
    for (SpriteMask* m : masks) {
        Rect wb = m->WorldBounds();
        if (wb.width <= 0 || wb.height <= 0) continue;
        Vector2 a = ctx.ToTarget(wb.min()), b = ctx.ToTarget(wb.max());
        // The y flip swaps which corner is upper, so the smaller coordinate and the absolute
        // difference are taken.
        Rect clip{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        if (outer) {
            // The mask may not reach outside the camera's area: a mask from 100 to 300 within an
            // area from 200 to 400 leaves 200 to 300. Without overlap the size would be negative;
            // it becomes 0 and the mask is skipped.
            float x0 = std::max(clip.x, outer->x), y0 = std::max(clip.y, outer->y);
            float x1 = std::min(clip.x + clip.width, outer->x + outer->width);
            float y1 = std::min(clip.y + clip.height, outer->y + outer->height);
            clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        if (clip.width <= 0 || clip.height <= 0) continue;
        device_->SetClipRect(clip);
        r.Draw(ctx);
    }
    // Puts back the camera's own clip, which the next renderer still needs.
    device_->SetClipRect(outer);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!device_) {
        Log::Error("Screenshot could not be taken without a render device: " + path);
        return false;
    }
    return device_->SaveScreenshot(path);
}

void RenderSystem::FrameEnd() {
    if (pendingShots_.empty()) return;
    shotsOk_ = true;
    // SaveScreenshot stands before the && so that later paths are still written after one fails.
    for (const std::string& p : pendingShots_)
        shotsOk_ = SaveScreenshot(p) && shotsOk_;
    pendingShots_.clear();
}

}  // namespace engine
