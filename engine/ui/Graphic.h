#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas inside its object's rectangle: a colour, whether the pointer can hit it,
// and the triangles it draws. The plain Graphic fills its rectangle with its colour.
class Graphic : public Component {
public:
    BRIMFUL_COMPONENT(Graphic)

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Whether the pointer can hit it (and so take events and block what lies below).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // A colour multiplied into the drawn colour by the control that uses this graphic (pressed and
    // disabled looks); the graphic's own colour stays as set.
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    RectTransform* GetRectTransform() const;
    // The canvas this graphic is drawn on.
    Canvas* GetCanvas() const;

    // Whether a screen point hits it: inside its rectangle. Images and text may narrow this down.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Fills mesh with its triangles in its rectangle's local space, coloured with color (its own colour
    // with the tint and group alpha already applied).
    virtual void PopulateMesh(UIMesh& mesh, Color color) const;
    // The same as one mesh per texture, for graphics drawing from several (labels whose glyphs span
    // atlas pages). The default adds PopulateMesh's one mesh.
    virtual void PopulateMeshes(std::vector<UIMesh>& meshes, Color color) const;

    void Awake() override;

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
