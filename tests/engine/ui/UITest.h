#pragma once

#include <string>

#include "EngineTest.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

// A headless engine with a 1080 × 1920 screen (the reference resolution, so canvas units are pixels) and
// helpers that build canvases and rectangles.
class UITest : public enginetest::EngineTest {
protected:
    UITest() { Screen::Set(1080, 1920); }
    ~UITest() override { Screen::Set(540, 960); }

    // A root canvas with a raycaster and a 1080 × 1920 scaler.
    Canvas* MakeCanvas(const std::string& name, int order, Transform* parent = nullptr) {
        RectTransform* rt = RectTransform::CreateObject(name, parent);
        rt->gameObject()->AddComponent<CanvasScaler>();
        auto* c = rt->gameObject()->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        rt->gameObject()->AddComponent<GraphicRaycaster>();
        return c;
    }
    // A rectangle under parent placed by its lower-left corner and size in the parent's corner frame
    // (anchors and pivot at the lower left).
    RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        RectTransform* rt = RectTransform::CreateObject(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Image* MakeImage(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        return MakeRect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    }
};

}  // namespace uitest
