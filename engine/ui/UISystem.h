#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/PictureCover.h"
#include "engine/render/RenderVertex.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;
class RenderDevice;

// Runs the user interface in the frame:
// - FrameBegin (after the input system, which has a lower order): places root canvases over the screen,
//   lays out rectangles and layout groups, then dispatches the pointer through the event system, so
//   click listeners run before the components' Update;
// - Render: lays out again (Update and LateUpdate may have changed things) and, when the render system
//   has a device, draws every visible canvas from the lowest sorting order up over the picture the
//   cameras drew (the render system runs earlier in the phase). What lies below a graphic that hides the
//   whole picture under opaque pixels (a screen's full-screen backdrop) is not drawn, and the render
//   system asks it (as a PictureCover) before its cameras draw, so that they draw nothing either.
class UISystem : public EngineSystem, public PictureCover {
public:
    UISystem();
    ~UISystem() override;

    int Order() const override { return 100; }
    void FrameBegin() override;
    void Render() override;

    EventSystem& Events() { return events_; }

    // Called by canvases as they come on and go off.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // The canvases that are on, in the order they came on.
    std::vector<Canvas*> Canvases() const;

    // Places root canvases, rectangles and layout groups now.
    void UpdateLayout();

    // A 2D placement applied on top of the Transforms while drawing (the press feedback of buttons).
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        // this after other.
        Affine Then(const Affine& o) const;
        static Affine ScaleAbout(Vector2 centre, float s) {
            return {s, 0, 0, s, centre.x * (1 - s), centre.y * (1 - s)};
        }
    };
    // One graphic in drawing order, with what the objects above it add.
    struct DrawItem {
        Graphic* graphic;
        int sortingOrder;
        float groupAlpha;
        // A raycaster covers it and no canvas group above blocks the pointer.
        bool raycastable;
        Affine visual;
    };
    // Every graphic of the visible canvases in drawing order (bottom first). Valid until the next call.
    const std::vector<DrawItem>& CollectDrawList();

    // The triangles of one draw item in screen pixels (origin bottom-left, y up), colours final.
    static void BuildScreenMesh(const DrawItem& item, UIMesh& out);
    // The same, one mesh per texture the item draws from (appended to out).
    static void BuildScreenMeshes(const DrawItem& item, std::vector<UIMesh>& out);

    // The device the canvases are drawn on in the Render phase: the render system's, or none.
    static RenderDevice* GetRenderDevice();

    // Draws every visible canvas into the device's current target, screen pixels scaled to the target's
    // size, from the lowest sorting order up; graphics below one that hides the whole target are left
    // out, as their pixels could not be seen.
    void DrawCanvases(RenderDevice& device);

    // Lays out and tells whether a graphic of the visible canvases will hide the device's whole current
    // target this frame.
    bool HidesPicture(RenderDevice& device) override;
    // Whether one draw item alone covers every pixel of the device's current target with opaque pixels
    // that do not depend on what lies below: one rectangle over the whole target, of full alpha at every
    // corner, plain or with an opaque texture, drawn without a clip.
    static bool HidesTarget(const DrawItem& item, RenderDevice& device);

private:
    // What the objects above a node pass down to it.
    struct Inherited {
        int order = 0;
        float alpha = 1.0f;
        bool blocks = true;
        bool hasRaycaster = false;
        Affine visual;
    };
    static Inherited Enter(GameObject* go, Inherited in);
    static Inherited FromAbove(GameObject* unitRoot, int order);
    void Traverse(GameObject* go, bool isUnitRoot, Inherited in);
    void LayoutTree(GameObject* go);
    // The index of the topmost item of the draw list that hides the device's whole target, or -1.
    int TopCover(RenderDevice& device) const;

    EventSystem events_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<DrawItem> drawList_;
    std::vector<UIMesh> meshScratch_;
    std::vector<RenderVertex> vertexScratch_;
};

}  // namespace engine
