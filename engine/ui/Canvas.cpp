/*
 * Finds canvases by walking up the transform parents, derives draw order, visibility and scale
 * from that chain, and fits root canvases to the screen. The chain is walked afresh on each call,
 * so these answers follow a change of parent without any bookkeeping. Enabling a canvas registers
 * it with the UI system and disabling it takes it out.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

Canvas* Canvas::Of(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::ParentCanvas() const {
    Transform* p = transform()->Parent();
    return p ? Of(p->gameObject()) : nullptr;
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);
    while (Canvas* p = c->ParentCanvas())
        c = p;
    return c;
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    // Ends at the root at the latest, because a root canvas is a sorting unit, so ParentCanvas()
    // is not null here.
    while (!c->IsSortingUnit())
        c = c->ParentCanvas();
    return c->sortingOrder_;
}

bool Canvas::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    for (Canvas* p = ParentCanvas(); p; p = p->ParentCanvas())
        if (!p->Enabled()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    Canvas* root = RootCanvas();
    if (auto* scaler = root->gameObject()->GetComponent<CanvasScaler>()) return scaler->ScaleFactor();
    return 1.0f;
}

RectTransform* Canvas::GetRectTransform() const {
    return RectTransform::Of(gameObject());
}

void Canvas::UpdateRootPlacement() {
    RectTransform* rt = GetRectTransform();
    if (!IsRootCanvas()) {
        // Releases the rectangle when a former root has been nested under another canvas.
        rt->SetDrivenByCanvas(false);
        return;
    }
    rt->SetDrivenByCanvas(true);
    float s = ScaleFactor();
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    Transform* t = transform();
    // The rectangle's centre sits on the screen's centre and one canvas unit is s screen pixels, so world
    // positions below the canvas are screen pixels.
    Vector3 pos{w * 0.5f, h * 0.5f, t->Position().z};
    // Written only on a difference, so an unchanged screen causes no repeated transform writes.
    if (t->Position() != pos) t->SetPosition(pos);
    Vector3 scale{s, s, 1.0f};
    if (t->LocalScale() != scale) t->SetLocalScale(scale);
    if (rt->Pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    // In canvas units, so that size times scale covers the screen: 1920 x 1080 pixels at s = 2
    // gives 960 x 540.
    Vector2 size{w / s, h / s};
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
}

void Canvas::Awake() {
    UpdateRootPlacement();
}

void Canvas::OnEnable() {
    static long long serial = 0;
    enableSerial_ = ++serial;
    UpdateRootPlacement();
    Engine::Current().System<UISystem>().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    // The system may already be gone here, unlike in OnEnable, which relies on having one.
    if (auto* ui = Engine::Current().GetSystem<UISystem>()) ui->UnregisterCanvas(this);
}

}  // namespace engine
