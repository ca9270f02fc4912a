/*
 * Lays out the registered canvases, passes them pointer input and draws them. FrameBegin runs the
 * layout before the events, so these meet current rectangles; Render runs it again before drawing.
 * CollectDrawList then flattens the object trees into drawList_, back to front, with alpha,
 * raycast blocking and button scale handed down by value in Inherited. DrawCanvases turns each
 * item into screen-space triangles, starting at the topmost item that hides everything beneath it.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <bit>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include "engine/input/Input.h"

namespace engine {

// The product maps a point through o first and through this map second. With this doubling and o
// moving by 3, tx is 2 * 3 + 0 = 6, so x = 1 lands on 8, which is (1 + 3) * 2.
UISystem::Affine UISystem::Affine::Then(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

UISystem::UISystem() {
    // The input system must exist before this one: made later, inside a frame's loop over the systems,
    // it would be sorted in front of a running phase.
    Input::MousePosition();
}
UISystem::~UISystem() = default;

void UISystem::RegisterCanvas(Canvas* canvas) {
    for (auto& h : canvases_)
        if (h.Get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
    // Handles whose canvas has died are swept out on the same pass.
    std::erase_if(canvases_, [canvas](const Handle<Canvas>& h) { return !h || h.Get() == canvas; });
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    for (auto& h : canvases_)
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void UISystem::LayoutTree(GameObject* go) {
    if (!go->ActiveInHierarchy()) return;
    // Parents go first: the object's own rectangle, then its layout groups, then the children,
    // which are thus visited after everything above them has settled.
    if (auto* rt = go->GetComponent<RectTransform>()) rt->Apply();
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
        if (g->IsActiveAndEnabled()) g->LayoutNow();
    for (Transform* c : go->transform()->Children())
        LayoutTree(c->gameObject());
}

void UISystem::UpdateLayout() {
    for (Canvas* c : Canvases()) {
        // Nested canvases are reached by the walk down from their root, so starting from them too
        // would lay them out twice.
        if (!c->IsRootCanvas()) continue;
        c->UpdateRootPlacement();
        LayoutTree(c->gameObject());
    }
}

void UISystem::FrameBegin() {
    UpdateLayout();
    events_.Process(EventSystem::ReadPointer());
}

void UISystem::Render() {
    UpdateLayout();
    if (RenderDevice* device = GetRenderDevice()) DrawCanvases(*device);
}

RenderDevice* UISystem::GetRenderDevice() {
    Engine* e = Engine::TryCurrent();
    RenderSystem* rs = e ? e->GetSystem<RenderSystem>() : nullptr;
    return rs ? rs->Device() : nullptr;
}

// Folds one object's effect into the state from above; in is a copy, so siblings don't affect each
// other. Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores parent
// groups.
UISystem::Inherited UISystem::Enter(GameObject* go, Inherited in) {
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        if (g->IgnoreParentGroups()) {
            in.alpha = g->Alpha();
            in.blocks = g->BlocksRaycasts();
        } else {
            in.alpha *= g->Alpha();
            in.blocks = in.blocks && g->BlocksRaycasts();
        }
    }
    // A raycaster counts only beside a canvas, and once set the flag holds for everything below.
    if (go->GetComponent<Canvas>())
        if (auto* r = go->GetComponent<GraphicRaycaster>(); r && r->Enabled()) in.hasRaycaster = true;
    if (auto* b = go->GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->VisualScale() != 1.0f) {
        auto corners = RectTransform::Of(go)->GetWorldCorners();
        Vector2 centre = (corners[0].xy() + corners[2].xy()) * 0.5f;
        // The new scale goes in as the inner map, so a nested button shrinks or grows about its
        // own centre before an ancestor's scale moves it.
        in.visual = in.visual.Then(Affine::ScaleAbout(centre, b->VisualScale()));
    }
    return in;
}

UISystem::Inherited UISystem::FromAbove(GameObject* unitRoot, int order) {
    std::vector<GameObject*> chain;
    for (Transform* t = unitRoot->transform()->Parent(); t; t = t->Parent())
        chain.push_back(t->gameObject());
    Inherited in;
    in.order = order;
    // The chain was gathered from the nearest parent upwards and is replayed from the top down,
    // because a group that ignores its parents must discard what came before it. The unit's root
    // is left to Traverse, which would otherwise apply it twice.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        in = Enter(*it, in);
    return in;
}

void UISystem::Traverse(GameObject* go, bool isUnitRoot, Inherited in) {
    if (!go->ActiveInHierarchy()) return;
    // The unit's own root skips this test; an override-sorting canvas would otherwise turn itself
    // away and never be drawn.
    if (!isUnitRoot) {
        if (Canvas* c = go->GetComponent<Canvas>()) {
            // A switched-off canvas hides its part; one with its own order is drawn as its own unit.
            if (!c->Enabled() || c->OverrideSorting()) return;
        }
    }
    in = Enter(go, in);
    // An object's graphics are listed before its children's, so children draw over their parent
    // and later siblings over earlier ones.
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->IsActiveAndEnabled())
            drawList_.push_back({g, in.order, in.alpha, in.hasRaycaster && in.blocks, in.visual});
    for (Transform* c : go->transform()->Children())
        Traverse(c->gameObject(), false, in);
}

const std::vector<UISystem::DrawItem>& UISystem::CollectDrawList() {
    drawList_.clear();
    std::vector<Canvas*> units;
    for (Canvas* c : Canvases())
        if (c->IsSortingUnit() && c->IsVisible()) units.push_back(c);
    // Lower sorting orders come first and end up underneath; equal orders fall back to the enable
    // serial.
    std::stable_sort(units.begin(), units.end(), [](Canvas* a, Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->EnableSerial() < b->EnableSerial();
    });
    for (Canvas* c : units)
        Traverse(c->gameObject(), true, FromAbove(c->gameObject(), c->SortingOrder()));
    return drawList_;
}

namespace {

// The map from a graphic's local plane to screen pixels, applied to a mesh's positions.
void ToScreen(const UISystem::DrawItem& item, UIMesh& mesh) {
    const Transform* t = item.graphic->transform();
    // The map is affine, so the images of the origin and the two unit axes settle it for every
    // vertex. With o (100, 50) and axes (2, 0) and (0, 2), the vertex (10, 5) goes to (120, 60).
    Vector2 o = t->TransformPoint({0, 0, 0}).xy();
    Vector2 ex = t->TransformPoint({1, 0, 0}).xy() - o;
    Vector2 ey = t->TransformPoint({0, 1, 0}).xy() - o;
    for (UIVertex& v : mesh.vertices) {
        Vector2 w = o + ex * v.position.x + ey * v.position.y;
        v.position = item.visual.Apply(w);
    }
}

Color ItemColor(const UISystem::DrawItem& item) {
    Color color = item.graphic->GetColor() * item.graphic->StateTint();
    color.a *= item.groupAlpha;
    return color;
}

}  // namespace

void UISystem::BuildScreenMesh(const DrawItem& item, UIMesh& out) {
    out.Clear();
    item.graphic->PopulateMesh(out, ItemColor(item));
    ToScreen(item, out);
}

void UISystem::BuildScreenMeshes(const DrawItem& item, std::vector<UIMesh>& out) {
    // Meshes already in out are left alone; mapping them again would displace them.
    size_t first = out.size();
    item.graphic->PopulateMeshes(out, ItemColor(item));
    for (size_t i = first; i < out.size(); ++i)
        ToScreen(item, out[i]);
}

namespace {

// Screen pixels → pixels of the device's target: canvases are placed in screen pixels, the target may be
// the picture at another size.
Vector2 TargetScale(const RenderDevice& device) {
    float sx = Screen::Width() > 0 ? static_cast<float>(device.TargetWidth()) / Screen::Width() : 1.0f;
    float sy = Screen::Height() > 0 ? static_cast<float>(device.TargetHeight()) / Screen::Height() : 1.0f;
    return {sx, sy};
}

// Whether the triangles are two halves of one rectangle (each corner a vertex, the halves split along a
// diagonal) that contains the target's w × h pixels.
bool CoversTarget(const UIMesh& mesh, Vector2 scale, float w, float h) {
    if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
    float x0 = mesh.vertices[0].position.x * scale.x, x1 = x0;
    float y0 = mesh.vertices[0].position.y * scale.y, y1 = y0;
    for (const UIVertex& v : mesh.vertices) {
        x0 = std::min(x0, v.position.x * scale.x), x1 = std::max(x1, v.position.x * scale.x);
        y0 = std::min(y0, v.position.y * scale.y), y1 = std::max(y1, v.position.y * scale.y);
    }
    // The negated test also rejects NaN bounds.
    if (!(x0 <= 0.0f && y0 <= 0.0f && x1 >= w && y1 >= h)) return false;
    // Each vertex's corner as two bits (right, top); every corner must be there once.
    int corner[4];
    int seen = 0;
    for (size_t i = 0; i < 4; ++i) {
        const float x = mesh.vertices[i].position.x * scale.x, y = mesh.vertices[i].position.y * scale.y;
        // Exact comparison works because the bounds came from these same products. A rotated
        // rectangle fails here.
        if ((x != x0 && x != x1) || (y != y0 && y != y1)) return false;
        corner[i] = (x == x1 ? 1 : 0) | (y == y1 ? 2 : 0);
        seen |= 1 << corner[i];
    }
    if (seen != 0xF) return false;
    // Each half misses one corner; the two missed corners are opposite.
    int missed[2];
    for (int t = 0; t < 2; ++t) {
        int in = 0;
        for (int k = 0; k < 3; ++k)
            in |= 1 << corner[mesh.indices[static_cast<size_t>(t * 3 + k)]];
        if (std::popcount(static_cast<unsigned>(in)) != 3) return false;
        missed[t] = std::countr_zero(static_cast<unsigned>(~in & 0xF));
    }
    // For AddQuad's order the corners are 0, 2, 3, 1; its triangles miss corners 1 and 2, and 1 ^
    // 2 = 3. Missing 0 and 1 gives 1: the halves overlap and leave a gap.
    return (missed[0] ^ missed[1]) == 3;
}

}  // namespace

bool UISystem::HidesTarget(const DrawItem& item, RenderDevice& device) {
    // Under a clip rectangle the item might not reach every pixel.
    if (device.ClipRect()) return false;
    // Only a simple picture can be one rectangle; labels and the rest are not asked for their triangles.
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || image->GetType() != Image::Type::Simple) return false;
    if (Color::ToByte(ItemColor(item).a) != 255) return false;
    UIMesh mesh;
    BuildScreenMesh(item, mesh);
    if (!CoversTarget(mesh, TargetScale(device), static_cast<float>(device.TargetWidth()),
                      static_cast<float>(device.TargetHeight())))
        return false;
    // A graphic may give its vertices other colours than the one passed in, so their alpha is
    // tested as well.
    for (const UIVertex& v : mesh.vertices)
        if (Color::ToByte(v.color.a) != 255) return false;
    return !mesh.texture || device.IsOpaque(*mesh.texture);
}

// Reads drawList_ as it stands, so CollectDrawList has to run first.
int UISystem::TopCover(RenderDevice& device) const {
    for (int i = static_cast<int>(drawList_.size()) - 1; i >= 0; --i)
        if (HidesTarget(drawList_[static_cast<size_t>(i)], device)) return i;
    return -1;
}

bool UISystem::HidesPicture(RenderDevice& device) {
    UpdateLayout();
    CollectDrawList();
    return TopCover(device) >= 0;
}

void UISystem::DrawCanvases(RenderDevice& device) {
    const auto& items = CollectDrawList();
    const Vector2 scale = TargetScale(device);
    // With five items and a cover at index 2, only 2, 3 and 4 are drawn; with no cover, -1 becomes
    // 0 and all are.
    for (size_t i = static_cast<size_t>(std::max(0, TopCover(device))); i < items.size(); ++i) {
        const DrawItem& item = items[i];
        meshScratch_.clear();
        BuildScreenMeshes(item, meshScratch_);
        for (const UIMesh& mesh : meshScratch_) {
            if (mesh.indices.empty()) continue;
            vertexScratch_.clear();
            for (const UIVertex& v : mesh.vertices)
                vertexScratch_.push_back({{v.position.x * scale.x, v.position.y * scale.y}, v.color, v.uv});
            device.DrawGeometry(vertexScratch_, mesh.indices, mesh.texture, PixelOrigin::BottomLeft);
        }
    }
}

}  // namespace engine
