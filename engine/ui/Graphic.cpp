/*
 * Ties a graphic to the rectangle and canvas of its object and supplies the default hit test and a
 * one-quad mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(gameObject());
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return GetRectTransform()->ContainsScreenPoint(screenPoint);
}

void Graphic::PopulateMesh(UIMesh& mesh, Color color) const {
    Rect r = GetRectTransform()->GetRect();
    // Texture v runs downwards, so the rectangle's lower corner gets v 1 and its upper corner v 0.
    mesh.AddQuad(r.min(), r.max(), {0, 1}, {1, 0}, color);
}

void Graphic::PopulateMeshes(std::vector<UIMesh>& meshes, Color color) const {
    meshes.emplace_back();
    PopulateMesh(meshes.back(), color);
}

}  // namespace engine
