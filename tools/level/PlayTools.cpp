/*
 * Turns the pointer's state into calls on a drawing controller, once per frame. Create needs a
 * default spawner, since the pools go into it before the controller is instantiated. Update then
 * runs press, hold and release in that order, with the chosen tool and the drawing flag carried
 * from frame to frame. The queries read the same controller through its handle and give 0 once it
 * is gone.
 */
#include "tools/level/PlayTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/services/CameraEx.h"
#include "game/util/Spawner.h"

namespace brimful {

PlayTools* PlayTools::Create() {
    Spawner* spawner = Spawner::Default();
    if (!spawner) return nullptr;
    DrawingTemplates::AddPools(*spawner);
    engine::GameObject* go = engine::Instantiate(DrawingTemplates::ControllerPath);
    auto* controller = go ? go->GetComponent<DrawController>() : nullptr;
    if (!controller) return nullptr;
    auto* tools = engine::GameObject::Create("PlayTools")->AddComponent<PlayTools>();
    tools->controller_ = controller;
    return tools;
}

std::optional<engine::Vector2> PlayTools::ButtonPosition(const std::string& button) const {
    if (button == "pencil") return PencilButton;
    if (button == "blob") return BlobButton;
    return std::nullopt;
}

float PlayTools::InkUsed() const {
    DrawController* c = controller_.Get();
    return c ? c->InkUsed() : 0.0f;
}

int PlayTools::Lines() const {
    DrawController* c = controller_.Get();
    if (!c) return 0;
    int n = 0;
    // The line still under the pointer is left out, so a stroke counts only after its release, and
    // a line switched off in the level no longer counts.
    for (const auto& line : c->Lines())
        if (line && line->gameObject()->ActiveInHierarchy() && line.Get() != c->CurrentLine()) ++n;
    return n;
}

void PlayTools::Update() {
    DrawController* c = controller_.Get();
    if (!c) return;
    const engine::Vector2 pointer = engine::Input::MousePosition();
    // The edge belongs to the button: a press at (110, 100) is exactly 50 from the pencil's centre
    // and selects it.
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on a button selects its tool and draws nothing, as a press on the HUD does.
        if ((pointer - PencilButton).Magnitude() <= ButtonRadius) {
            tool_ = Tool::Pencil;
            return;
        }
        if ((pointer - BlobButton).Magnitude() <= ButtonRadius) {
            tool_ = Tool::Blob;
            return;
        }
        if (tool_ != Tool::None) {
            if (tool_ == Tool::Blob)
                c->SetJellyDrawModeMaterial();
            else
                c->SetDefaultDrawModeMaterial();
            // The material is chosen before the pencil goes on. The press then falls through to
            // the hold step, so its own frame can already add a point.
            c->TogglePencil(true);
            drawing_ = true;
        }
    }
    if (drawing_ && engine::Input::GetMouseButton(0)) {
        CameraEx* fit = CameraEx::Instance();
        if (engine::Camera* camera = fit ? fit->Camera() : nullptr) {
            engine::Vector3 w = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
            c->DrawLine({w.x, w.y, 0.0f});
        }
    }
    if (drawing_ && engine::Input::GetMouseButtonUp(0)) {
        c->SetLinePhysics();
        c->TogglePencil(false);
        drawing_ = false;
    }
}

}  // namespace brimful
