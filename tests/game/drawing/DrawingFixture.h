#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/drawing/DrawController.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/drawing/Line.h"
#include "game/util/Spawner.h"

namespace drawingtest {

// A headless engine with the drawing templates, a default spawner with the line, jelly and collider
// pools, and a drawing controller made from its template (started).
class DrawingTest : public enginetest::EngineTest {
protected:
    DrawingTest() {
        brimful::DrawingTemplates::Register();
        root = engine::GameObject::Create("Flow");
        spawner = std::make_unique<brimful::Spawner>(root->transform());
        spawner->SetAsDefault();
        brimful::DrawingTemplates::AddPools(*spawner);
        controller = engine::Instantiate(brimful::DrawingTemplates::ControllerPath)
                         ->GetComponent<brimful::DrawController>();
        Frames(1);
    }
    ~DrawingTest() override {
        spawner.reset();
        engine_.reset();
    }

    // A static wall: a box centred at c.
    engine::BoxCollider2D* Wall(engine::Vector2 c, engine::Vector2 size) {
        auto* go = engine::GameObject::Create("Wall");
        go->transform()->SetPosition({c.x, c.y, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    // Calls DrawLine at count + 1 evenly spaced points from a to b (both included).
    void Drag(engine::Vector3 a, engine::Vector3 b, int count) {
        for (int i = 0; i <= count; ++i)
            controller->DrawLine(a + (b - a) * (static_cast<float>(i) / static_cast<float>(count)));
    }

    // A component on the controller's child of that name, as its template builds it: the previews and the
    // pencils are what the player sees of the controller.
    template <class T>
    T* Child(std::string_view name) const {
        engine::Transform* child = controller->transform()->Find(name);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }
    engine::LineRenderer* PreviewRenderer() const {
        return Child<engine::LineRenderer>(brimful::DrawingTemplates::PreviewName);
    }
    engine::LineRenderer* InvalidPreview() const {
        return Child<engine::LineRenderer>(brimful::DrawingTemplates::InvalidPreviewName);
    }
    // The main preview's points.
    std::vector<engine::Vector3> Preview() const { return PreviewRenderer()->Positions(); }
    int IdleInPool(const char* id) const { return static_cast<int>(spawner->GetPool(id)->Bin().size()); }

    engine::GameObject* root = nullptr;
    std::unique_ptr<brimful::Spawner> spawner;
    brimful::DrawController* controller = nullptr;
};

}  // namespace drawingtest
